// Frames drawn at 1280 x 720 offscreen on Mesa's software renderer. Goal: the
// level scene (build index 5) at 60 frames a second (16.7 ms). The splash scene
// (a street, buildings, the truck, dust, the title UI) is measured beside it.
#include "app/Session.h"
#include "app/window/Window.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <epoxy/gl.h>
#include <filesystem>

namespace {

void DrawScene(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture quiet;
    Options options;
    options.assets = ROADCREW_ASSETS_DIR;
    options.data_dir = std::filesystem::temp_directory_path() / "roadcrew-bench-window";
    Session session(options);
    Window window(Window::Settings({1280, 720}));
    SceneManager::LoadScene(static_cast<int>(state.range(0)));
    session.Frame();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        session.Frame();
        window.Draw(session.GetEngine());
        glFinish(); // count the drawing, not just handing it over
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms)
        sum += m;
    state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
    state.counters["p99_ms"] = ms[static_cast<size_t>(0.99 * static_cast<double>(ms.size() - 1))];
    state.counters["fps"] = 1000.0 * static_cast<double>(ms.size()) / sum;
}
BENCHMARK(DrawScene)->Arg(0)->Arg(5)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
