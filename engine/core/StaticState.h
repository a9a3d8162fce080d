#pragma once
#include <functional>

// Process-wide state the game keeps (the play state shared across scenes, the
// random generator) registers how to put itself back to its start values, so that
// every engine run, and every test, starts clean.
class StaticState
{
public:
    static void Register(std::function<void()> reset);
    static void ResetAll();
};
