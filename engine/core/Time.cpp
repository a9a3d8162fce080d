/*
 * Advances the run's clocks once per frame and gives game code static access to those of the
 * current engine.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

#include <algorithm>

void FrameClock::Advance(float unscaled_seconds)
{
    // A negative step counts as zero, so neither clock runs backwards.
    unscaled_delta = std::max(unscaled_seconds, 0.0f);
    delta = unscaled_delta * scale;
    game_time += delta;
    unscaled_time += unscaled_delta;
    fixed_accumulator += delta;
    ++frame;
}

float Time::DeltaTime()
{
    return Engine::Current().Clock().delta;
}
float Time::UnscaledDeltaTime()
{
    return Engine::Current().Clock().unscaled_delta;
}
float Time::GameTime()
{
    return static_cast<float>(Engine::Current().Clock().game_time);
}
double Time::PreciseGameTime()
{
    return Engine::Current().Clock().game_time;
}
float Time::TimeScale()
{
    return Engine::Current().Clock().scale;
}
void Time::SetTimeScale(float scale)
{
    // Takes effect at the next Advance; the current frame's delta stays as it was.
    Engine::Current().Clock().scale = std::max(scale, 0.0f);
}
float Time::FixedDeltaTime()
{
    return Engine::Current().Clock().fixed_delta;
}
uint64_t Time::FrameCount()
{
    return Engine::Current().Clock().frame;
}
