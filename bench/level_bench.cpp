// The level scene headless, as the game plays it. Goals: headless play at
// least 3000 times real time with the truck idle and 1500 times while it drives
// (real_time_x); a frame of the level (game logic and physics) at most 0.1 ms at
// the 99th percentile; loading the level scene at most 25 ms at the 99th percentile; no
// frame of the loading screen over 25 ms while it builds the level.
// A run reads the scene file once: the first load is measured apart.
#include "app/Session.h"
#include "engine/core/Log.h"
#include "engine/physics/VehicleController.h"
#include "game/world/VehicleControl.h"

#include "bench/LevelOptions.h"
#include "bench/StepTimes.h"

#include <chrono>
#include <memory>
#include <numeric>

namespace {

constexpr const char* kFolder = "roadcrew-bench-level";

void LevelFrameDriving(benchmark::State& state)
{
    LogCapture quiet;
    const Options options = LevelOptions(kFolder);
    Session session(options);
    session.Begin(options);
    for (int i = 0; i < 60; ++i) // started and settled on its wheels
        session.Frame();
    Scene& scene = session.GetEngine().Scene();
    scene.FindPath("/EventHandling")->GetComponent<VehicleControl>()->VelocityInput(1);
    TimeEach(state, [&] { session.Frame(); });
    state.counters["real_time_x"] = 1000.0 / 60 / state.counters["mean_ms"];
    // Proof that it was driving: the truck's speed at the end.
    state.counters["speed_kmh"] =
        scene.FindPath("/Vehicles/RepairTruck")->GetComponent<VehicleController>()->Speed();
}
// About 17 seconds of driving: the truck stays on the avenue, inside the town.
BENCHMARK(LevelFrameDriving)->Iterations(1000)->Unit(benchmark::kMillisecond);

void LevelFrameIdle(benchmark::State& state)
{
    LogCapture quiet;
    const Options options = LevelOptions(kFolder);
    Session session(options);
    session.Begin(options);
    for (int i = 0; i < 60; ++i)
        session.Frame();
    TimeEach(state, [&] { session.Frame(); });
    state.counters["real_time_x"] = 1000.0 / 60 / state.counters["mean_ms"];
}
// A minute of the level with the truck standing at its spawn point, traffic going round.
BENCHMARK(LevelFrameIdle)->Iterations(3600)->Unit(benchmark::kMillisecond);

void LevelLoad(benchmark::State& state)
{
    LogCapture quiet;
    const Options options = LevelOptions(kFolder);
    Session session(options);
    session.Begin(options);
    const int level = SceneManager::Current().IndexOf("Level");
    TimeEach(state, [&] {
        SceneManager::LoadScene(level);
        session.Frame(); // the load takes effect at the end of this frame
    });
}
BENCHMARK(LevelLoad)->Iterations(60)->Unit(benchmark::kMillisecond);

// The first load of a run, which reads the scene file too (later loads build
// from what was read then).
void LevelLoadFirst(benchmark::State& state)
{
    LogCapture quiet;
    Options options = LevelOptions(kFolder);
    options.level.reset();
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<Session>(options);
        const int level = SceneManager::Current().IndexOf("Level");
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        SceneManager::LoadScene(level);
        session->Frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["mean_ms"] = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    state.counters["p99_ms"] = ms[static_cast<size_t>(0.99 * static_cast<double>(ms.size() - 1))];
}
BENCHMARK(LevelLoadFirst)->Iterations(30)->Unit(benchmark::kMillisecond);

// The loading screen building the level in the background, the first time in a
// run (the scene file is read too). Goal: no frame of it over 25 ms; the
// longest frame of all runs is reported as max_ms.
void LoadingScreenFrames(benchmark::State& state)
{
    LogCapture quiet;
    Options options = LevelOptions(kFolder);
    options.level.reset();
    double longest = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<Session>(options);
        session->Scenes().SetReadsOnThread(true); // as the window loads
        SceneManager::LoadScene("Loading");
        session->Frame();
        state.ResumeTiming();
        Engine& engine = session->GetEngine();
        // Every frame up to the level's first, in which its components start.
        for (bool started = false; !started && frames < 100000; ++frames) {
            started = engine.Scene().Name() == "Level";
            const auto start = std::chrono::steady_clock::now();
            session->Frame();
            longest = std::max(
                longest,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["max_ms"] = longest;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(LoadingScreenFrames)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
