#include "app/CommandLine.h"

#include "app/script/ScriptCommands.h"
#include "game/Names.h"
#include "game/state/LevelRecords.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iostream>
#include <map>
#include <unistd.h>

namespace {

// The assets of an installed game, found from the executable's own folder (its
// install dirs are compiled in as a relative path); those of the source tree for a
// binary in its build tree, which names them in a file beside it. None found: the
// installed place, which the error then names.
std::string DefaultAssets()
{
    const auto holds_assets = [](const std::filesystem::path& folder) {
        std::error_code error;
        return std::filesystem::is_regular_file(folder / "scenes" / "build.json", error);
    };
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) // no /proc: the folder it is started from
        return "assets";
    const std::filesystem::path installed = (exe.parent_path() / ROADCREW_ASSETS_FROM_BIN).lexically_normal();
    if (holds_assets(installed))
        return installed.string();
    std::ifstream marker(exe.parent_path() / "roadcrew-assets.txt");
    if (std::string source; std::getline(marker, source) && !source.empty() && holds_assets(source))
        return source;
    return installed.string();
}

// After the options in --help, read off the runner's own table so it cannot drift.
std::string ScriptCommandsHelp()
{
    std::string text = "Script commands:\n";
    for (const ScriptCommand& command : ScriptCommands())
        text.append("  ").append(command.usage).append("\n");
    return text;
}

// A file the run writes at its end: a folder that is missing or cannot be written
// to is said now, not after the whole run. Tried by opening it for writing, as
// --frame-hashes does (a read-only mount refuses even root); a file made by the
// try is taken away again.
std::string CanWriteAtTheEnd(const std::string& file)
{
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        return file + " is a folder, not a file";
    if (const std::filesystem::path folder = std::filesystem::path(file).parent_path();
        !folder.empty() && !std::filesystem::is_directory(folder, error))
        return file + " cannot be written: there is no folder " + folder.string();
    const bool existed = std::filesystem::exists(file, error);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return file + " cannot be written (" + std::strerror(errno) + ")";
    ::close(fd);
    if (!existed)
        std::filesystem::remove(file, error);
    return {};
}

// FIRST-LAST or one level, counted from 1: nothing else ("-1", "1--2"). Whether
// the levels are there is for the assets' records to say (LevelsOutOfRange).
std::optional<std::vector<int>> ReadLevels(std::string_view text)
{
    const auto level = [](std::string_view part) -> std::optional<int> {
        int n = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), n);
        if (part.empty() || part.front() == '-' || error != std::errc() || end != part.data() + part.size() ||
            n < 1 || n > kMaxLevelCount)
            return std::nullopt;
        return n;
    };
    const size_t dash = text.find('-');
    const std::optional<int> first = level(text.substr(0, dash));
    const std::optional<int> last = dash == std::string_view::npos ? first : level(text.substr(dash + 1));
    if (!first || !last)
        return std::nullopt;
    return dash == std::string_view::npos ? std::vector<int>{*first} : std::vector<int>{*first, *last};
}

// What the command line gives that Options holds in another form, read once it is parsed.
struct Given
{
    std::string log_level = "warning";
    std::string data_dir, assets = DefaultAssets();
    bool windowed = false;
    std::string resolution;
    bool no_vsync = false;
    bool no_host = false;
    std::string levels;
};

// What to run and how: the script, the seed, the folders, the frames, the files written.
void AddRunOptions(CLI::App& cli, Options& options, Given& given)
{
    cli.add_flag("--headless", options.headless, "Run without a window");
    cli.add_option("--script", options.script, "Play the commands of FILE (- for standard input)")
        ->check([](const std::string& file) {
            // A folder opens as an empty file: the run would play nothing and pass.
            std::error_code error;
            return file != "-" && std::filesystem::is_directory(file, error)
                       ? file + " is a folder, not a script"
                       : std::string();
        });
    cli.add_option("--seed", options.seed, "Seed of the random generator, for repeatable runs");
    cli.add_option("--data-dir", given.data_dir,
                   "Keep every file in this one folder (default: the key map in $XDG_CONFIG_HOME/roadcrew, "
                   "the window's size in $XDG_STATE_HOME/roadcrew, progress, settings and screenshots in "
                   "$XDG_DATA_HOME/roadcrew)");
    cli.add_option("--assets", given.assets, "Another assets folder")->check(CLI::ExistingDirectory);
    cli.add_option("--fixed-fps", options.fixed_fps, "Frames per second of game time when headless")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--quit-after", options.quit_after, "Quit after SECONDS of the run's time")
        ->check([](const std::string& text) {
            // nan or inf would be a run that never reaches its end.
            double seconds = -1;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            return error == std::errc() && end == text.data() + text.size() && std::isfinite(seconds) &&
                           seconds >= 0
                       ? std::string()
                       : "expects a finite number of seconds, 0 or more, not " + text;
        });
    cli.add_option(
           "--level", options.level,
           "Start in the level scene, playing level N (0 to one less than the levels; 0 to 9 shipped)")
        ->check(CLI::Range(0, kMaxLevelCount - 1));
    cli.add_flag("--check-scenes", options.check_scenes, "Load every scene, report every problem, and quit");
    cli.add_option("--dump-state", options.dump_state,
                   "Write the state of the run as JSON to FILE at the end")
        ->check(CanWriteAtTheEnd);
    cli.add_option(
        "--frame-hashes", options.frame_hashes,
        "Write a hash of the state (placements, velocities, play state) after every frame to FILE, "
        "a line a frame, for telling where two runs part");
}

// The window: its mode, size and frame rate, and the host activity the game runs in.
void AddWindowOptions(CLI::App& cli, Options& options, Given& given)
{
    cli.add_flag("--windowed", given.windowed, "Play in a window (the default)");
    cli.add_flag("--fullscreen", options.fullscreen, "Play full screen")->excludes("--windowed");
    cli.add_option("--resolution", given.resolution, "Window size WIDTHxHEIGHT, such as 1280x720")
        ->check([](const std::string& text) {
            int w = 0, h = 0;
            char x = 0, tail = 0;
            return std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &tail) == 3 && (x == 'x' || x == 'X') &&
                           w >= 320 && h >= 240 && w <= 7680 && h <= 4320
                       ? std::string()
                       : std::string("expects WIDTHxHEIGHT between 320x240 and 7680x4320");
        });
    cli.add_flag("--no-vsync", given.no_vsync,
                 "Draw without waiting for the display or keeping to a frame rate (for benchmarks)");
    cli.add_option(
           "--max-fps", options.max_fps,
           "Draw at most N frames a second in the window, 0 for no limit (default 60, or as window.json "
           "in the state folder keeps it)")
        ->check(CLI::Range(0, 1000));
    cli.add_option("--screenshot", options.screenshot, "Save the last frame as a PNG at the end of the run");
    cli.add_flag("--no-host-activity", given.no_host, "Run without the host activity: its ad calls all fail");
}

// The game played by itself: the monkey and the autoplay.
void AddSelfPlayOptions(CLI::App& cli, Options& options, Given& given)
{
    auto* monkey = cli.add_option("--monkey", options.monkey,
                                  "Play random events from seed SEED, headless, checking after each that the "
                                  "game holds; relaunches when it quits")
                       ->excludes("--script", "--check-scenes");
    cli.add_option("--events", options.events, "How many events the monkey plays (default 10000)")
        ->check(CLI::Range(1L, 1000000000L))
        ->needs(monkey);
    auto* autoplay =
        cli.add_flag("--autoplay", options.autoplay,
                     "Play the game through a player's inputs from its first screen, level after "
                     "level, and print a report of each")
            ->excludes("--script", "--check-scenes", monkey);
    cli.add_option("--levels", given.levels,
                   "The levels autoplay plays, FIRST-LAST or one, counted from 1 (default all: 1-10 shipped)")
        ->check([](const std::string& text) {
            return ReadLevels(text) ? std::string()
                                    : fmt::format("expects FIRST-LAST or one level, 1 to {}, not {}",
                                                  kMaxLevelCount, text);
        })
        ->needs(autoplay);
    cli.add_option("--report", options.autoplay_report, "Write autoplay's report as JSON to FILE")
        ->check(CanWriteAtTheEnd)
        ->needs(autoplay);
    cli.add_option("--steering", options.autoplay_steering, "The steering autoplay chooses in the menu first")
        ->check(CLI::IsMember({"buttons", "tilt", "wheel"}))
        ->needs(autoplay);
    cli.add_option(
           "--mistake", options.autoplay_mistake,
           "A mistake autoplay makes on purpose in its first level, then plays on (a failed level again)")
        ->check(CLI::IsMember({"wrong-step", "time-out-watch", "time-out-decline"}))
        ->needs(autoplay);
    cli.add_option("--input", options.autoplay_input,
                   "What autoplay plays with: the pointer on the controls (default), the keys alone, or the "
                   "pad's buttons and stick alone")
        ->check(CLI::IsMember({"pointer", "keys", "pad"}))
        ->needs(autoplay);
}

// --level and --levels against the levels the assets' records hold, as the parser words a
// value out of its range; an exit status when one lies beyond.
std::optional<int> LevelsOutOfRange(const Given& given, const Options& options)
{
    const int last = options.level_count - 1;
    std::string why;
    if (options.level && *options.level > last)
        why = fmt::format("--level: Value {} not in range 0 to {}", *options.level, last);
    else if (options.autoplay_levels.back() > options.level_count)
        why = fmt::format("--levels: expects FIRST-LAST or one level, 1 to {}, not {}", options.level_count,
                          given.levels);
    if (why.empty())
        return std::nullopt;
    std::cerr << "roadcrew: " << why << "\n(see roadcrew --help)\n";
    return 2;
}

// Options as the run uses them, from what was given; an exit status when that does not hold.
std::optional<int> ApplyGiven(const Given& given, Options& options)
{
    options.folders = given.data_dir.empty() ? AppFolders::Desktop() : AppFolders::One(given.data_dir);
    options.data_dir_given = !given.data_dir.empty();
    options.assets = given.assets;
    options.host_activity = !given.no_host;
    options.vsync = !given.no_vsync;
    options.window_chosen = given.windowed || options.fullscreen || !given.resolution.empty();
    std::string why;
    const std::optional<int> level_count = CountLevelRecords(options.assets, why);
    if (!level_count) {
        std::cerr << "roadcrew: --assets: " << (options.assets / "levels.json").string() << ": " << why
                  << "\n";
        return 2;
    }
    options.level_count = *level_count;
    options.autoplay_levels =
        given.levels.empty() ? std::vector<int>{1, options.level_count} : *ReadLevels(given.levels);
    if (options.autoplay_levels.front() > options.autoplay_levels.back()) {
        std::cerr << "roadcrew: --levels: the first level comes before the last, not after it\n(see roadcrew "
                     "--help)\n";
        return 2;
    }
    if (std::optional<int> status = LevelsOutOfRange(given, options))
        return status;
    if (!given.resolution.empty())
        std::sscanf(given.resolution.c_str(), "%d%*c%d", &options.width, &options.height);
    static const std::map<std::string, LogLevel> kLevels = {{"debug", LogLevel::Debug},
                                                            {"info", LogLevel::Info},
                                                            {"warning", LogLevel::Warning},
                                                            {"error", LogLevel::Error}};
    options.log_level = kLevels.at(given.log_level);
    return std::nullopt;
}

} // namespace

int FrameCap(const Options& options, int kept)
{
    return options.max_fps ? *options.max_fps : options.vsync ? kept : 0;
}

std::optional<int> ParseCommandLine(int argc, const char* const* argv, Options& options)
{
    CLI::App cli{"Roadcrew: drive work vehicles through a small town and fix its roads.", "roadcrew"};
    cli.set_version_flag("--version", "roadcrew " ROADCREW_VERSION);
    cli.footer(ScriptCommandsHelp());
    Given given;
    AddRunOptions(cli, options, given);
    AddWindowOptions(cli, options, given);
    AddSelfPlayOptions(cli, options, given);
    cli.add_option("--log-level", given.log_level,
                   "The least level of the log's lines shown: debug (the game's own lines, on standard "
                   "output), info, warning (the default) or error; scripts see every line whatever is shown")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {
            cli.exit(e); // --help or --version, on standard output
            return 0;
        }
        std::cerr << "roadcrew: " << e.what() << "\n(see roadcrew --help)\n";
        return 2;
    }
    return ApplyGiven(given, options);
}
