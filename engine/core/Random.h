#pragma once
#include <cstdint>

// The game's one random generator. Seeded, a run repeats exactly.
class Random
{
public:
    // A uniform integer in [low, high); low when the range is empty.
    static int Range(int low, int high);
    static void Seed(uint32_t seed);
    // Back to the fixed default seed.
    static void Reset();
};
