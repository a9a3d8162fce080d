// Frames drawn at 1280 x 720 offscreen on Mesa's software renderer. Goal: the
// level scene (build index 5) at 60 frames a second (16.7 ms). The splash scene
// (a street, buildings, the truck, dust, the title UI) is measured beside it.
#include "app/Session.h"
#include "app/window/Window.h"

#include "bench/StepTimes.h"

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
    TimeEach(state, [&] {
        session.Frame();
        window.Draw(session.GetEngine());
        glFinish(); // count the drawing, not just handing it over
    });
}
BENCHMARK(DrawScene)->Arg(0)->Arg(5)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
