// Frames drawn at 1280 x 720 offscreen on Mesa's software renderer. Goal: the
// level scene (build index 5) at 60 frames a second (16.7 ms). The splash scene
// (a street, buildings, the truck, dust, the title UI) is measured beside it.
//
// The looks: LooksInTurn draws the level in the game's first look and at each
// quality in turn, a frame each, in one run. Goals: medium's 99th percentile at
// most 10 ms and at most 1.5 times the first look's frame; low no slower than
// the first look; with one raster thread (LP_NUM_THREADS=1), low at 60 frames a
// second.
//
// The road printing machine's trail: the level drawn without one, with one of
// 36,000 points (an hour of laying, a point every tenth of a second) up the
// avenue from just ahead of the truck, and with that trail growing a point every
// frame. Goal: the trail adds at most 0.1 ms to a frame. Separate runs drift
// apart by more than that on a busy computer, so LevelTrailInTurn also draws
// the cases in turn, frame by frame, in one run, and reports the differences.
#include "app/Session.h"
#include "app/window/LineStrips.h"
#include "app/window/Window.h"
#include "engine/reflect/Binder.h"
#include "engine/render/LineRenderer.h"

#include "bench/StepTimes.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <epoxy/gl.h>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr int kLevel = 5;
constexpr int kTrailPoints = 36'000;
constexpr float kTrailSpacing = 0.2f;

void Offscreen()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

Options WindowOptions()
{
    Offscreen();
    Options options;
    options.assets = ROADCREW_ASSETS_DIR;
    options.folders = AppFolders::One(std::filesystem::temp_directory_path() / "roadcrew-bench-window");
    return options;
}

void DrawScene(benchmark::State& state)
{
    LogCapture quiet;
    Session session(WindowOptions());
    Window window(Window::Settings({1280, 720}));
    SceneManager::LoadScene(static_cast<int>(state.range(0)));
    session.Frame();
    TimeEach(state, [&] {
        session.Frame();
        window.Draw(session.GetEngine());
        glFinish(); // count the drawing, not just handing it over
    });
    state.counters["draw_calls"] = window.DrawCalls();
}
BENCHMARK(DrawScene)->Arg(0)->Arg(5)->Iterations(300)->Unit(benchmark::kMillisecond);

// Where the machine would put its next point: up the avenue the truck stands on
// (x = 2.5, facing +z), from just ahead of it; `aside` moves the whole trail
// sideways.
glm::vec3 TrailPoint(int index, float aside = 0)
{
    return {2.5f + aside, 1.1f, -112 + kTrailSpacing * static_cast<float>(index)};
}

// A trail as the machine leaves one: its own object, a little below the ground,
// with its points given in that object's space.
LineRenderer& AddTrail(Scene& scene, int points, float aside = 0)
{
    GameObject& skid = scene.CreateObject("Trail");
    skid.Transform().SetPosition({0, -1.05f, 0});
    LineRenderer& line = skid.AddComponent<LineRenderer>();
    line.width = 0.14f;
    line.use_world_space = false;
    line.material = std::make_shared<Material>("skid");
    line.material->color = {0.08f, 0.08f, 0.09f, 1};
    for (int i = 0; i < points; ++i) {
        line.SetPointCount(i + 1);
        line.SetPoint(i, TrailPoint(i, aside));
    }
    return line;
}

void Lay(LineRenderer& line)
{
    const int index = line.PointCount();
    line.SetPointCount(index + 1);
    line.SetPoint(index, TrailPoint(index));
}

enum Trail
{
    kNone,
    kLaid,
    kGrowing,
    kFarOff, // as long, but a kilometre to the side: outside the view and the minimap
    kTrails
};

// The level scene, with no trail, a laid one, or one that grows a point a frame.
void LevelTrail(benchmark::State& state)
{
    LogCapture quiet;
    Session session(WindowOptions());
    Window window(Window::Settings({1280, 720}));
    SceneManager::LoadScene(kLevel);
    session.Frame();
    const auto trail = static_cast<Trail>(state.range(0));
    LineRenderer* line = trail == kNone ? nullptr : &AddTrail(session.GetEngine().Scene(), kTrailPoints);
    session.Frame();
    window.Draw(session.GetEngine()); // the trail's first upload is not counted
    TimeEach(state, [&] {
        if (trail == kGrowing)
            Lay(*line);
        session.Frame();
        window.Draw(session.GetEngine());
        glFinish(); // count the drawing, not just handing it over
    });
    if (line)
        state.counters["points"] = line->PointCount();
}
BENCHMARK(LevelTrail)
    ->ArgName("trail")
    ->Arg(kNone)
    ->Arg(kLaid)
    ->Arg(kGrowing)
    ->Iterations(1000)
    ->Unit(benchmark::kMillisecond);

// The same in turn, a frame each, and a trail as long laid far off: whatever
// else the computer is busy with meanwhile weighs on all of them alike. Only
// the drawing is timed (the game's frame is the same for all). The _ms counters
// are each case's mean frame, the _cost ones its mean and median over the
// frame with no trail.
void LevelTrailInTurn(benchmark::State& state)
{
    LogCapture quiet;
    Session session(WindowOptions());
    Window window(Window::Settings({1280, 720}));
    SceneManager::LoadScene(kLevel);
    session.Frame();
    LineRenderer& line = AddTrail(session.GetEngine().Scene(), kTrailPoints);
    LineRenderer& far_off = AddTrail(session.GetEngine().Scene(), kTrailPoints, 1000);
    session.Frame();
    window.Draw(session.GetEngine());
    std::vector<double> ms[kTrails];
    int turn = 0;
    for (auto _ : state) {
        const auto trail = static_cast<Trail>(turn++ % kTrails);
        line.Owner().SetActive(trail == kLaid || trail == kGrowing);
        far_off.Owner().SetActive(trail == kFarOff);
        if (trail == kGrowing)
            Lay(line);
        session.Frame();
        const auto start = std::chrono::steady_clock::now();
        window.Draw(session.GetEngine());
        glFinish();
        ms[trail].push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    auto mean = [](const std::vector<double>& v) {
        return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
    };
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const char* names[kTrails] = {"none", "laid", "growing", "far_off"};
    for (int t = 0; t < kTrails; ++t) {
        state.counters[std::string(names[t]) + "_ms"] = mean(ms[t]);
        if (t != kNone) {
            state.counters[std::string(names[t]) + "_cost"] = mean(ms[t]) - mean(ms[kNone]);
            state.counters[std::string(names[t]) + "_cost_median"] = median(ms[t]) - median(ms[kNone]);
        }
    }
    state.counters["points"] = line.PointCount();
}
BENCHMARK(LevelTrailInTurn)->Iterations(4000)->Unit(benchmark::kMillisecond);

// The level drawn in each look in turn, only the drawing timed; each look's
// mean, median and 99th percentile and draw calls, and medium's over the first look's.
void LooksInTurn(benchmark::State& state)
{
    LogCapture quiet;
    Session session(WindowOptions());
    Window window(Window::Settings({1280, 720}));
    SceneManager::LoadScene(kLevel);
    session.Frame();
    constexpr int kLooks = 4;
    const char* names[kLooks] = {"first", "low", "medium", "high"};
    auto use = [&](int look) {
        window.DrawFirstLook(look == 0);
        if (look > 0)
            window.SetQuality(Display::kQualities[look - 1]);
    };
    for (int look = 0; look < kLooks; ++look) { // each look's programs built before the timing
        use(look);
        window.Draw(session.GetEngine());
    }
    std::vector<double> ms[kLooks];
    int draw_calls[kLooks] = {};
    int turn = 0;
    for (auto _ : state) {
        const int look = turn++ % kLooks;
        use(look);
        session.Frame();
        const auto start = std::chrono::steady_clock::now();
        window.Draw(session.GetEngine());
        glFinish();
        draw_calls[look] = window.DrawCalls();
        ms[look].push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    auto at = [](std::vector<double> v, double share) {
        std::sort(v.begin(), v.end());
        return v[static_cast<size_t>(share * static_cast<double>(v.size() - 1))];
    };
    for (int l = 0; l < kLooks; ++l) {
        const double mean =
            std::accumulate(ms[l].begin(), ms[l].end(), 0.0) / static_cast<double>(ms[l].size());
        state.counters[std::string(names[l]) + "_mean_ms"] = mean;
        state.counters[std::string(names[l]) + "_median_ms"] = at(ms[l], 0.5);
        state.counters[std::string(names[l]) + "_p99_ms"] = at(ms[l], 0.99);
        state.counters[std::string(names[l]) + "_draw_calls"] = draw_calls[l];
    }
    state.counters["medium_over_first"] = at(ms[2], 0.5) / at(ms[0], 0.5);
    state.counters["medium_p99_over_first"] = at(ms[2], 0.99) / at(ms[0], 0.99);
}
BENCHMARK(LooksInTurn)->Iterations(2000)->Unit(benchmark::kMillisecond);

// Bringing a 36,000-point trail's strip up to date after one more point: what
// the window pays for the trail's growth each time, apart from drawing.
void TrailStripUpdate(benchmark::State& state)
{
    LogCapture quiet;
    Offscreen();
    Window window(Window::Settings({64, 64}));
    Engine engine;
    LineRenderer& line = AddTrail(engine.Scene(), kTrailPoints);
    LineStrips strips;
    strips.Update(line);
    for (auto _ : state) {
        Lay(line);
        strips.Update(line);
    }
    glFinish();
    state.counters["points"] = line.PointCount();
}
BENCHMARK(TrailStripUpdate)->Iterations(20'000)->Unit(benchmark::kMicrosecond);

// Headless: laying a point as the machine does (one more, then where it goes).
void TrailAppend(benchmark::State& state)
{
    LogCapture quiet;
    Engine engine;
    LineRenderer& line = AddTrail(engine.Scene(), 0);
    for (auto _ : state)
        Lay(line);
    benchmark::DoNotOptimize(line.points.Values().data());
}
BENCHMARK(TrailAppend)->Iterations(1'000'000)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
