#pragma once
#include "engine/core/Engine.h"

// Unscaled seconds of the engine run, 0 with none: sounds keep real time.
inline double RunTime()
{
    return Engine::Exists() ? Engine::Current().Clock().unscaled_time : 0.0;
}
