/*
 * Draws every number from one shared generator.
 */
#include "engine/core/Random.h"

#include <random>

namespace {
constexpr uint32_t kDefaultSeed = 20261223;

std::mt19937& Generator()
{
    static std::mt19937 generator(kDefaultSeed);
    return generator;
}
} // namespace

int Random::Range(int low, int high)
{
    if (high <= low)
        return low;
    // The distribution includes both ends, hence high - 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(low, high - 1)(Generator());
}

void Random::Seed(uint32_t seed)
{
    Generator().seed(seed);
}

void Random::Reset()
{
    Seed(kDefaultSeed);
}
