#include "engine/core/StaticState.h"

#include "engine/core/Random.h"

#include <vector>

namespace {
std::vector<std::function<void()>>& Resets()
{
    static std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace

void StaticState::Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void StaticState::ResetAll()
{
    Random::Reset();
    for (const auto& reset : Resets())
        reset();
}
