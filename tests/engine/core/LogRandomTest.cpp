/*
 * Checks the log's output and capture, the random ranges, and the reset of static state between
 * engine runs. Random numbers repeat for a seed, and each new engine starts from the same draw.
 */
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "tests/support/TestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

TEST(Log, GameLinesGoToStandardOutputWithTheGameTime)
{
    Engine engine;
    // One frame of 1.5 s moves the game time to the 1.500 printed before each line.
    engine.RunFrame(1.5f);
    testing::internal::CaptureStdout();
    Log::Info("Game Manager {}", 4);
    Log::Info("second line");
    // Pushes buffered output through before the captured text is read.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[   1.500] Game Manager 4\n[   1.500] second line\n");
}

TEST(Log, CaptureSeesGameLinesAndEngineErrorsApart)
{
    LogCapture capture;
    Log::Info("Task started");
    Log::Warning("odd");
    Log::Error("broken");
    EXPECT_THAT(capture.Lines(), testing::ElementsAre("Task started"));
    EXPECT_THAT(capture.Errors(), testing::ElementsAre("odd", "broken"));
    EXPECT_TRUE(capture.Contains("started"));
}

TEST(Random, RangeStaysInItsHalfOpenIntervalAndRepeatsForASeed)
{
    Random::Seed(7);
    std::set<int> seen;
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        const int v = Random::Range(0, 3);
        seen.insert(v);
        first.push_back(v);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty or reversed range gives its lower argument: (5, 5) and (5, 2) both return 5.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(-2, -1), -2);

    Random::Seed(7);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(Random::Range(0, 3), first[i]);
}

TEST(StaticState, EveryEngineRunStartsClean)
{
    static int level = 0;
    StaticState::Register([] { level = 0; });
    std::vector<int> draws;
    for (int run = 0; run < 2; ++run) {
        Engine engine;
        EXPECT_EQ(level, 0);
        // Left dirty on purpose: the registered reset must bring it back to 0 before the second
        // run checks it.
        level = 7;
        draws.push_back(Random::Range(0, 1000000));
    }
    EXPECT_EQ(draws[0], draws[1]);
}
