// The mesh cutter and shattering. Goals: a cut with caps of at least 100,000
// triangles per millisecond of input on a mesh of about 100k triangles; the
// frame in which a 1,000-triangle object shatters within 4 ms; 500 shards
// falling at most 2 ms p99 a physics step.
#include "bench/StepTimes.h"
#include "engine/EngineRegistration.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Binder.h"
#include "engine/render/MeshCutter.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/TriangleExplosion.h"
#include "tests/support/Meshes.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A slanted cut through the middle of a sphere of 99,960 triangles.
void CutSphere(benchmark::State& state)
{
    const auto sphere = meshes::Sphere(225, 224);
    const double triangles = static_cast<double>(sphere->TriangleCount());
    size_t pieces = 0;
    TimeEach(state, [&] {
        const MeshCutter::Halves halves = MeshCutter::CutMesh(*sphere, {0.02f, 0.05f, 0}, {0.3f, 1, 0.2f}, 1);
        pieces += halves.behind->TriangleCount() + halves.in_front->TriangleCount();
        benchmark::DoNotOptimize(halves);
    });
    state.counters["triangles"] = triangles;
    state.counters["triangles_per_ms"] = triangles / state.counters["mean_ms"];
    state.counters["out_triangles"] = static_cast<double>(pieces) / static_cast<double>(state.iterations());
}
BENCHMARK(CutSphere)->Iterations(200)->Unit(benchmark::kMillisecond);

struct World
{
    LogCapture quiet;
    Engine engine;
    PhysicsWorld physics{engine};

    World()
    {
        RegisterEngine();
        GameObject& ground = engine.Scene().CreateObject("Ground");
        ground.Transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {200, 1, 200};
    }

    GameObject& Shattering(int rings, int segments, glm::vec3 at)
    {
        GameObject& o = engine.Scene().CreateObject("Boulder");
        o.Transform().SetPosition(at);
        o.Transform().SetLocalScale(glm::vec3(2));
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.mesh = meshes::Sphere(rings, segments);
        r.materials = {nullptr};
        o.AddComponent<TriangleExplosion>();
        return o;
    }
};

// The frame a boulder of 1,000 triangles shatters in (its pieces made, and the
// physics step that takes them in), each time in a fresh world; the two parts
// are reported apart.
void ShatterFrame(benchmark::State& state)
{
    std::vector<double> split, step;
    const auto ms = [](auto from) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
    };
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        world->Shattering(26, 20, {0, 2, 0});
        world->engine.RunFrame(kStep); // start-up: it waits a frame
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        world->engine.RunFrame(kStep); // the pieces made
        split.push_back(ms(start));
        start = std::chrono::steady_clock::now();
        world->engine.RunFrame(kStep); // the step that takes them in
        step.push_back(ms(start));
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    std::vector<double> frame(split.size());
    for (size_t i = 0; i < split.size(); ++i)
        frame[i] = split[i] + step[i];
    std::sort(frame.begin(), frame.end());
    std::sort(split.begin(), split.end());
    std::sort(step.begin(), step.end());
    state.counters["max_ms"] = frame.back();
    state.counters["median_ms"] = frame[frame.size() / 2];
    state.counters["split_median_ms"] = split[split.size() / 2];
    state.counters["step_median_ms"] = step[step.size() / 2];
}
BENCHMARK(ShatterFrame)->Iterations(30)->Unit(benchmark::kMillisecond);

// 500 shards of a boulder falling and coming to rest: each physics step timed.
void FallingShards(benchmark::State& state)
{
    World world;
    world.Shattering(13, 20, {0, 3, 0}); // 480 triangles
    world.engine.RunFrame(kStep);
    world.engine.RunFrame(kStep);
    TimeEach(state, [&] { world.physics.Step(kStep); });
    state.counters["pieces"] = static_cast<double>(world.physics.ColliderCount() - 1);
}
BENCHMARK(FallingShards)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
