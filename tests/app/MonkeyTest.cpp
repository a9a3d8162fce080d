#include "app/Monkey.h"
#include "app/Session.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/io/Preferences.h"
#include "engine/io/StateDump.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

namespace {

struct MonkeyRun
{
    TempDir data;
    LogCapture log;
    Options options;
    std::unique_ptr<Monkey> monkey;

    explicit MonkeyRun(uint32_t seed)
    {
        options.headless = true;
        options.assets = ROADCREW_ASSETS_DIR;
        options.folders = AppFolders::One(data.path);
        monkey = std::make_unique<Monkey>(options, seed);
    }
    std::string Dump() { return StateDump::Take(monkey->CurrentSession().GetEngine()).dump(); }
};

} // namespace

// One engine at a time: each run is over before the next starts.
std::pair<std::string, std::string> Play(uint32_t seed, long events)
{
    MonkeyRun run(seed);
    EXPECT_TRUE(run.monkey->Run(events)) << run.monkey->Failure();
    // Both strings are taken while the engine is alive; `run` ends with this function.
    return {run.monkey->Summary(), run.Dump()};
}

TEST(Monkey, TheSameSeedPlaysTheSameGame)
{
    const auto [summary, dump] = Play(7, 150);
    const auto [again, dump_again] = Play(7, 150);
    EXPECT_EQ(summary, again);
    EXPECT_EQ(dump, dump_again);
    EXPECT_NE(summary, Play(8, 150).first);
    EXPECT_THAT(summary, HasSubstr("monkey: 150 events"));
}

// Each thing that must hold is checked: a broken one stops the run and says what.
TEST(Monkey, ABrokenRuleStopsTheRunNamingIt)
{
    {
        // Stored so by the game itself: the store drops one the file holds as it reads it.
        MonkeyRun run(1);
        Preferences::SetInt("Level", 42);
        EXPECT_FALSE(run.monkey->Run(5));
        EXPECT_THAT(run.monkey->Failure(), HasSubstr("event 1: Level is 42, outside 0 to 9"));
    }
    {
        MonkeyRun run(1);
        ASSERT_TRUE(run.monkey->Run(3));
        Log::Error("a hook threw");
        EXPECT_FALSE(run.monkey->Run(3));
        EXPECT_THAT(run.monkey->Failure(), HasSubstr("the engine reported: a hook threw"));
        EXPECT_THAT(run.monkey->Failure(), HasSubstr("the last events:\n  1: "));
    }
    {
        // An object that belongs to no running scene and no prefab.
        auto stray = Scene::Dormant("stray");
        stray->CreateObject("Left over");
        MonkeyRun run(1);
        EXPECT_FALSE(run.monkey->Run(5));
        EXPECT_THAT(run.monkey->Failure(), HasSubstr("after loading Splash: "));
        EXPECT_THAT(run.monkey->Failure(), HasSubstr("objects alive"));
    }
}

TEST(Monkey, AQuitIsARelaunchOnTheSameStoredData)
{
    MonkeyRun run(3);
    ASSERT_TRUE(run.monkey->Run(2));
    Preferences::SetInt("Level", 4);
    // Asked for between runs: the second Run meets it and launches again, and the level just
    // stored is still there.
    Device::Quit();
    ASSERT_TRUE(run.monkey->Run(2)) << run.monkey->Failure();
    EXPECT_THAT(run.monkey->Summary(), HasSubstr("2 launches"));
    EXPECT_EQ(Preferences::GetInt("Level"), 4);
}
