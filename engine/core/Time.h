#pragma once
#include <cstdint>

// The engine's clocks for one run. Game time is kept in double so that a long
// session of 1/60 s frames does not drift against scheduled times.
struct FrameClock
{
    float delta = 0;          // scaled frame time
    float unscaled_delta = 0; // real frame time
    double game_time = 0;     // scaled time since start
    double unscaled_time = 0;
    float scale = 1;
    uint64_t frame = 0;
    float fixed_delta = 1.0f / 60.0f; // physics steps at 60 Hz
    double fixed_accumulator = 0;

    void Advance(float unscaled_seconds);
};

// The current run's clocks, as game code reads them.
class Time
{
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float GameTime();
    static double PreciseGameTime();
    static float TimeScale();
    // 0 pauses the countdown, physics, scheduled calls and routine waits.
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static uint64_t FrameCount();
};
