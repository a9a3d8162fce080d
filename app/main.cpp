// roadcrew: the game's executable. Plays in a window, or headless for scripts,
// tests and scene checks.
#include "app/CommandLine.h"
#include "app/Monkey.h"
#include "app/ScriptRunner.h"
#include "app/Session.h"
#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/AutoplayFolder.h"
#include "app/window/FramePacer.h"
#include "app/window/Window.h"
#include "engine/core/Log.h"
#include "engine/io/StateDump.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <thread>

namespace {

std::atomic<bool> interrupted = false;

bool WriteDump(Session& session, const std::string& file)
{
    std::ofstream out(file);
    out << StateDump::Take(session.GetEngine()).dump(2) << "\n";
    if (!out)
        std::cerr << "roadcrew: cannot write the state dump to " << file << "\n";
    return static_cast<bool>(out);
}

int CheckScenes(Session& session)
{
    const std::vector<std::string> problems = session.Scenes().CheckAll();
    for (const std::string& p : problems)
        std::cerr << p << "\n";
    std::cerr << session.Scenes().BuildList().size() << " scenes checked, " << problems.size() << " problem"
              << (problems.size() == 1 ? "" : "s") << "\n";
    return problems.empty() ? 0 : 1;
}

int RunScript(Session& session, const std::string& script)
{
    std::ifstream file;
    if (script != "-") {
        file.open(script);
        if (!file) {
            std::cerr << "roadcrew: cannot read the script " << script << "\n";
            return 1;
        }
    }
    ScriptRunner runner(session, script == "-" ? "<stdin>" : script);
    if (runner.Run(script == "-" ? std::cin : file))
        return 0;
    std::cerr << runner.Failure() << "\n";
    return 1;
}

using Clock = std::chrono::steady_clock;

void StopOnSignals()
{
    std::signal(SIGINT, [](int) { interrupted = true; });
    std::signal(SIGTERM, [](int) { interrupted = true; });
}

// The window's frame: as long as it took since the last, but never more than a
// tenth of a second, so a stall does not throw the game.
float MeasuredFrame(Clock::time_point& last)
{
    const auto now = Clock::now();
    const float seconds = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
    last = now;
    return seconds;
}

// No script: play on in real time until the time runs out, the game quits, the
// window is closed or we are told to stop. A window keeps to its frame cap (and
// its swap); a headless run sleeps out the rest of each frame.
void Play(Session& session, bool windowed, int max_fps)
{
    StopOnSignals();
    const auto fixed = std::chrono::duration<double>(session.FrameSeconds());
    auto last = Clock::now(), next = last;
    FramePacer pacer(max_fps);
    while (!session.QuitRequested() && !interrupted) {
        if (windowed) {
            session.Frame(MeasuredFrame(last));
            std::this_thread::sleep_until(pacer.Next(Clock::now()));
        } else {
            session.Frame();
            next += std::chrono::duration_cast<Clock::duration>(fixed);
            std::this_thread::sleep_until(next);
        }
    }
}

// With no display to look at, a picture of each screen reached, numbered in the
// order reached (a screen seen again, the level after "Next", is kept again):
// taken as the screen comes, and taken again over it once the screen has
// started (its texts filled in) and settled (the vehicle in its place), if it
// lasts that long. Autoplay also keeps one of each level's work under way
// ("NN-Level-work.png"), a second after its player says the work started.
class ScreenPictures
{
public:
    explicit ScreenPictures(std::filesystem::path folder) : folder(std::move(folder)) {}

    // Asked after each frame whether the work is under way.
    void WatchWork(std::function<bool()> at_work) { working = std::move(at_work); }

    void AfterFrame(Engine& engine, Window& window)
    {
        KeepWork(engine, window);
        // Frames after it came: its components have started (their texts set), it has settled.
        constexpr uint64_t kStarted = 2, kSettled = 30;
        const uint64_t frame = engine.Clock().frame;
        if (frame <= 1) // the first scene takes effect at the end of the first frame
            return;
        if (engine.Scene().BuildIndex() != scene) {
            scene = engine.Scene().BuildIndex();
            reached = frame;
            counted = false;
            file = folder / fmt::format("{:02}-{}.png", count + 1, engine.Scene().Name());
        } else if (frame != reached + kStarted && frame != reached + kSettled) {
            return;
        }
        std::error_code unmade; // then the picture is not kept, and the game plays on
        std::filesystem::create_directories(folder, unmade);
        if (window.SaveScreenshot(engine, file) && !counted) {
            counted = true;
            ++count;
        }
    }
    int Count() const { return count; }

private:
    void KeepWork(Engine& engine, Window& window)
    {
        constexpr uint64_t kUnderWay = 60; // frames: a second in, the tool at the patch
        const uint64_t frame = engine.Clock().frame;
        const bool now = working && working();
        if (engine.Scene().BuildIndex() != scene)
            work_kept = false; // a level again: its work is kept again
        if (now && !was_working && !work_kept)
            work_from = frame + kUnderWay;
        was_working = now;
        if (work_from == 0 || frame < work_from)
            return;
        work_from = 0;
        work_kept = true;
        std::error_code unmade;
        std::filesystem::create_directories(folder, unmade);
        if (window.SaveScreenshot(
                engine, folder / fmt::format("{:02}-{}-work.png", count + 1, engine.Scene().Name())))
            ++count;
    }

    std::filesystem::path folder;
    std::filesystem::path file; // the current screen's
    int count = 0;
    int scene = -2;
    uint64_t reached = 0; // the frame the current screen came
    bool counted = false;
    std::function<bool()> working;
    bool was_working = false, work_kept = false;
    uint64_t work_from = 0; // the frame the work's picture is due; 0: none
};

// Autoplay: in a window at the pace of the clock, so a person can watch;
// offscreen or headless, as fast as the machine goes, game time stepping by the
// fixed frame all the same. Stops when the levels are played, when it is stuck,
// or after a long while of game time with no level finished.
int RunAutoplay(Session& session, const Options& options, bool watched, int max_fps, ScreenPictures& pictures)
{
    StopOnSignals();
    AutoPlayer::Settings settings;
    settings.first_level = options.level ? *options.level : options.autoplay_levels.front() - 1;
    settings.last_level = std::max(settings.first_level, options.autoplay_levels.back() - 1);
    const std::vector<std::string> schemes = {"buttons", "tilt", "wheel"};
    if (const auto s = std::find(schemes.begin(), schemes.end(), options.autoplay_steering);
        s != schemes.end())
        settings.steering = static_cast<int>(s - schemes.begin());
    if (options.autoplay_mistake == "wrong-step")
        settings.mistake = AutoPlayer::Mistake::WrongStep;
    else if (options.autoplay_mistake == "time-out-watch")
        settings.mistake = AutoPlayer::Mistake::TimeOutWatch;
    else if (options.autoplay_mistake == "time-out-decline")
        settings.mistake = AutoPlayer::Mistake::TimeOutDecline;
    settings.input = options.autoplay_input == "keys"  ? AutoPlayer::InputDevice::Keys
                     : options.autoplay_input == "pad" ? AutoPlayer::InputDevice::Pad
                                                       : AutoPlayer::InputDevice::Pointer;
    AutoPlayer player(session, settings);
    pictures.WatchWork([&player] { return player.AtWork(); });
    constexpr double kPatience = 900; // s of game time a level may take, many times its countdown
    FramePacer pacer(max_fps);
    auto last = Clock::now();
    size_t reports = 0;
    double since = 0;
    while (!session.QuitRequested() && !interrupted && player.Step()) {
        if (watched) {
            session.Frame(MeasuredFrame(last));
            std::this_thread::sleep_until(pacer.Next(Clock::now()));
        } else {
            session.Frame();
        }
        if (player.Reports().size() != reports) {
            reports = player.Reports().size();
            since = session.RunTime();
        } else if (session.RunTime() - since > kPatience) {
            std::cerr << "roadcrew: autoplay gave up: nothing finished in " << kPatience << " s\n";
            break;
        }
    }
    std::cout << player.Table();
    if (!player.Failure().empty())
        std::cerr << "roadcrew: autoplay: " << player.Failure() << "\n";
    if (!options.autoplay_report.empty()) {
        std::ofstream out(options.autoplay_report);
        out << player.Json().dump(2) << "\n";
        if (!out) {
            std::cerr << "roadcrew: cannot write the report " << options.autoplay_report << "\n";
            return 1;
        }
    }
    // Every level asked for ends complete (an attempt failed on purpose before it aside).
    const auto& all = player.Reports();
    const auto completed =
        std::count_if(all.begin(), all.end(), [](const auto& r) { return r.result == "complete"; });
    return player.Failure().empty() && completed == settings.last_level - settings.first_level + 1 ? 0 : 1;
}

// The run itself, once the options are read: its exit status. `pictures` keeps
// the screens offscreen.
int Run(const Options& options, ScreenPictures& pictures)
{
    try {
        if (options.monkey) {
            Monkey monkey(options, *options.monkey);
            const bool held = monkey.Run(options.events);
            std::cout << monkey.Summary() << "\n";
            if (!held)
                std::cerr << monkey.Failure() << "\n";
            return held ? 0 : 1;
        }
        Session session(options);
        if (options.check_scenes)
            return CheckScenes(session);
        std::unique_ptr<Window> window;
        int max_fps = 0;
        if (!options.headless) {
            const Window::Settings asked({options.width, options.height}, options.fullscreen);
            const std::filesystem::path remember = options.folders.state / Window::Settings::kFile;
            Window::Settings settings = Window::Settings::Remembered(remember, asked);
            if (options.window_chosen) {
                settings.size = asked.size;
                settings.fullscreen = asked.fullscreen;
            }
            settings.remember = remember;
            settings.no_vsync = !options.vsync; // for this run only; the kept choice stays
            max_fps = FrameCap(options, settings.max_fps);
            settings.keys_folder = options.folders.config;
            settings.keys = KeyMap::Load(settings.keys_folder);
            settings.screenshots = options.folders.data / "screenshots";
            settings.icon = options.assets / "sprites" / "window_icon.png";
            window = std::make_unique<Window>(settings);
            session.Scenes().SetReadsOnThread(true); // no frame waits for a scene file
            const std::filesystem::path shots = options.folders.data / "screenshots";
            if (window->Offscreen())
                std::cerr << "roadcrew: no display, drawing offscreen; a picture of each screen goes to "
                          << shots.string() << "\n";
            // Autoplay with no display steps as fast as it goes, and the frames no one
            // sees are not drawn: drawing them all took the tour minutes on a busy machine.
            const bool unseen = options.autoplay && window->Offscreen();
            session.SetAfterFrame([&, unseen] {
                Engine& engine = session.GetEngine();
                if (unseen)
                    window->StepControls(engine);
                else
                    window->Draw(engine);
                window->Poll(engine); // reaches the game in the next frame's input phase
                if (window->Offscreen())
                    pictures.AfterFrame(engine, *window);
            });
        }
        session.Begin(options);
        int status = 0;
        if (options.autoplay) {
            status = RunAutoplay(session, options, window && !window->Offscreen(), max_fps, pictures);
        } else if (!options.script.empty()) {
            status = RunScript(session, options.script);
        } else if (options.headless && options.quit_after) {
            while (!session.QuitRequested())
                session.Frame();
        } else {
            Play(session, window != nullptr, max_fps);
        }
        if (!options.screenshot.empty()) {
            if (!window)
                std::cerr << "roadcrew: --screenshot needs the window (leave out --headless)\n";
            else if (!window->SaveScreenshot(session.GetEngine(), options.screenshot))
                std::cerr << "roadcrew: cannot write the screenshot " << options.screenshot << "\n";
        }
        if (!options.dump_state.empty() && !WriteDump(session, options.dump_state))
            status = status ? status : 1;
        return status;
    } catch (const std::exception& e) {
        std::cerr << "roadcrew: " << e.what() << "\n";
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (std::optional<int> status = ParseCommandLine(argc, argv, options))
        return *status;
    Log::SetLevel(options.log_level);

    // A bot never plays in the player's own folders: without --data-dir, autoplay
    // has a fresh one, and keeps it only for its pictures.
    std::filesystem::path fresh;
    if (options.autoplay && !options.data_dir_given) {
        try {
            fresh = AutoplayFolder::MakeFresh();
        } catch (const std::exception& e) {
            std::cerr << "roadcrew: " << e.what() << "\n";
            return 1;
        }
        options.folders = AppFolders::One(fresh); // as if given with --data-dir
        options.data_dir_given = true;
        std::cerr << "roadcrew: autoplay plays in a fresh folder of its own, " << fresh.string()
                  << " (no player's profile is touched)" << std::endl;
    }
    const std::filesystem::path shots = options.folders.data / "screenshots";
    ScreenPictures pictures(shots);
    const int status = Run(options, pictures);
    if (options.autoplay) {
        // After the run's end, when the session and the window have let go of their files.
        if (!fresh.empty() && !AutoplayFolder::KeepOnlyPictures(fresh, shots.filename()))
            std::cerr << "roadcrew: autoplay kept no pictures; its folder " << fresh.string()
                      << " is taken away\n";
        else if (pictures.Count() > 0)
            std::cerr << "roadcrew: autoplay's pictures of each screen (" << pictures.Count() << ") are in "
                      << shots.string() << "\n";
    }
    return status;
}
