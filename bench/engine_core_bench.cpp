// The engine core's hot paths: per-component frame dispatch, scheduled calls,
// routine resumes. Goals: <= 15 ns a component a frame, <= 100 ns a scheduled
// call (schedule + fire), <= 5 ns a routine resume.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Binder.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner final : public Component
{
public:
    static void Bind(Binder<Spinner>& b)
    {
        b.Method("Tick", &Spinner::Tick);
        b.Method("Later", &Spinner::Later);
        b.Method("Loop", &Spinner::Loop);
    }
    int ticks = 0;
    float angle = 0;
    void Tick() { ++ticks; }
    void Later() {}
    // Counts in its own frame: the figure is the resume, not a cache miss on the component.
    Routine Loop()
    {
        for (int laps = 0;; ++laps)
            co_await NextFrame();
    }

protected:
    void Update() override { angle += 1; }
};

benchmark::Counter PerItem(double items)
{
    return benchmark::Counter(items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void FrameDispatch(benchmark::State& state)
{
    LogCapture quiet;
    Engine engine;
    const auto count = state.range(0);
    for (int i = 0; i < count; ++i)
        engine.Scene().CreateObject("Spinner").AddComponent<Spinner>();
    engine.RunFrame(1 / 60.f); // Start them all
    for (auto _ : state)
        engine.RunFrame(1 / 60.f);
    state.counters["s_per_component"] = PerItem(static_cast<double>(state.iterations() * count));
}
BENCHMARK(FrameDispatch)->Arg(10'000);

void ScheduleAndFire(benchmark::State& state)
{
    LogCapture quiet;
    Engine engine;
    Spinner& s = engine.Scene().CreateObject("Clock").AddComponent<Spinner>();
    for (int i = 0; i < state.range(0); ++i) // calls waiting far in the future
        s.Invoke("Later", 1e6f + static_cast<float>(i));
    constexpr int kBatch = 100;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            s.Invoke("Tick", 0);
        engine.Calls().Dispatch(engine.Clock().game_time);
    }
    benchmark::DoNotOptimize(s.ticks);
    state.counters["s_per_call"] = PerItem(static_cast<double>(state.iterations() * kBatch));
}
BENCHMARK(ScheduleAndFire)->Arg(1'000)->Arg(100'000);

void RoutineResume(benchmark::State& state)
{
    LogCapture quiet;
    Engine engine;
    const auto count = state.range(0);
    for (int i = 0; i < count; ++i)
        engine.Scene().CreateObject("Looper").AddComponent<Spinner>().StartRoutine("Loop");
    uint64_t frame = 1;
    for (auto _ : state)
        engine.Routines().ResumeDue(0, frame++);
    state.counters["s_per_resume"] = PerItem(static_cast<double>(state.iterations() * count));
}
BENCHMARK(RoutineResume)->Arg(1000)->Arg(10'000);

} // namespace

BENCHMARK_MAIN();
