// The tour `make run` plays on a machine with no display: `roadcrew --autoplay`
// offscreen (SDL's offscreen driver), from an empty data folder, keeping a picture of
// each screen. The executable itself is run, as a player runs it. Goal: the whole
// tour of ten levels within a minute or two; one level is measured beside it.
// Counters: the game time played (the levels' times, menus aside) against the
// real time, and the pictures kept.
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Tour
{
    bool played = false;
    double game_seconds = 0; // the levels' own
    int pictures = 0;
};

// One run of the executable on `levels` ("1-10"), in `folder`.
Tour Play(const std::string& levels, const fs::path& folder)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string data = (folder / "data").string(), report = (folder / "report.json").string();
    std::vector<std::string> args = {ROADCREW_EXECUTABLE, "--autoplay", "--seed",   "7",   "--levels", levels,
                                     "--data-dir",        data,         "--report", report};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Its own environment: no display, no sound card, its output out of the way.
    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            entry.rfind("SDL_VIDEODRIVER=", 0) != 0 && entry.rfind("SDL_AUDIODRIVER=", 0) != 0)
            env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = (folder / "out.txt").string();
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Tour tour;
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid)
        return tour;
    tour.played = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    try {
        const nlohmann::json j = nlohmann::json::parse(std::ifstream(report));
        for (const nlohmann::json& level : j.at("levels"))
            tour.game_seconds += level.at("seconds").get<double>();
    } catch (const nlohmann::json::exception&) {
        tour.played = false;
    }
    std::error_code error;
    for (const fs::directory_entry& picture : fs::directory_iterator(data + "/screenshots", error))
        tour.pictures += picture.path().extension() == ".png";
    return tour;
}

void AutoplayOffscreen(benchmark::State& state, const std::string& levels)
{
    const fs::path folder = fs::temp_directory_path() / "roadcrew-bench-autoplay";
    Tour tour;
    double game = 0, real = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tour = Play(levels, folder);
        real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        game += tour.game_seconds;
        if (!tour.played) {
            state.SkipWithError("the autoplay did not play its levels through (see its out.txt)");
            break;
        }
    }
    state.counters["game_s"] = tour.game_seconds;
    state.counters["real_time_x"] = real > 0 ? game / real : 0;
    state.counters["pictures"] = tour.pictures;
    std::error_code error;
    fs::remove_all(folder, error);
}
BENCHMARK_CAPTURE(AutoplayOffscreen, tour, std::string("1-10"))
    ->Iterations(2)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(AutoplayOffscreen, level_1, std::string("1"))
    ->Iterations(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
