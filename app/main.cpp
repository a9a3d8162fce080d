// roadcrew: the game's executable. Plays in a window, or headless for scripts,
// tests and scene checks.
#include "app/CommandLine.h"
#include "app/Monkey.h"
#include "app/ScriptRunner.h"
#include "app/Session.h"
#include "app/autoplay/AutoPlayer.h"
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

// Autoplay: in the window at the pace of the clock, so a person can watch;
// headless, as fast as the machine goes. Stops when the levels are played, when
// it is stuck, or after a long while of game time with no level finished.
int RunAutoplay(Session& session, const Options& options, bool windowed, int max_fps)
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
    constexpr double kPatience = 900; // s of game time a level may take, many times its countdown
    FramePacer pacer(max_fps);
    auto last = Clock::now();
    size_t reports = 0;
    double since = 0;
    while (!session.QuitRequested() && !interrupted && player.Step()) {
        if (windowed) {
            // At the window's frame cap, offscreen too: a person watches it.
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

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (std::optional<int> status = ParseCommandLine(argc, argv, options))
        return *status;
    Log::SetLevel(options.log_level);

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
            settings.vsync = options.vsync;
            max_fps = FrameCap(options, settings.max_fps);
            settings.keys = KeyMap::Load(options.folders.config);
            settings.screenshots = options.folders.data / "screenshots";
            window = std::make_unique<Window>(settings);
            session.Scenes().SetReadsOnThread(true); // no frame waits for a scene file
            const std::filesystem::path shots = options.folders.data / "screenshots";
            if (window->Offscreen())
                std::cerr << "roadcrew: no display, drawing offscreen; a picture of each screen goes to "
                          << shots.string() << "\n";
            session.SetAfterFrame([&, shots, last_scene = -2, screens = 0]() mutable {
                Engine& engine = session.GetEngine();
                window->Draw(engine);
                window->Poll(engine); // reaches the game in the next frame's input phase
                // With no display to look at, keep a picture of each screen reached.
                if (window->Offscreen() && engine.Scene().BuildIndex() != last_scene &&
                    engine.Clock().frame > 1) {
                    last_scene = engine.Scene().BuildIndex();
                    std::error_code unmade; // then the picture is not kept, and the game plays on
                    std::filesystem::create_directories(shots, unmade);
                    // Numbered in the order reached: a screen seen again (the level after "Next") is kept
                    // again.
                    window->SaveScreenshot(
                        engine, shots / fmt::format("{:02}-{}.png", ++screens, engine.Scene().Name()));
                }
            });
        }
        session.Begin(options);
        int status = 0;
        if (options.autoplay) {
            status = RunAutoplay(session, options, window != nullptr, max_fps);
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
