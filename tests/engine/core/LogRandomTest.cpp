/*
 * Checks where log lines go (standard output, standard error, listeners or a LogCapture), the
 * bounds and repeatability of Random, and that registered static state is reset for each Engine.
 * The log level is shared by the process, so tests that change it hold a LevelFor for their whole
 * body or loop pass. LogOneOfEach supplies the same four lines to the tests that compare levels.
 */
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "tests/support/TestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <set>

namespace {
// Sets the level written out for a test, and puts it back.
struct LevelFor
{
    // The old level is read in the initialiser, before the body replaces it; the other way round
    // the destructor would put back the new one.
    explicit LevelFor(LogLevel level) : was(Log::Level()) { Log::SetLevel(level); }
    ~LevelFor() { Log::SetLevel(was); }
    LogLevel was;
};

void LogOneOfEach()
{
    Log::Debug("Game Manager {}", 4);
    Log::Info("pad in");
    Log::Warning("odd");
    Log::Error("broken");
}
} // namespace

TEST(Log, DebugLinesGoToStandardOutputWithTheGameTime)
{
    const LevelFor debug(LogLevel::Debug);
    Engine engine;
    // One frame of 1.5 seconds brings the game time to 1.5, written as "[   1.500]": three
    // decimals in a field eight wide.
    engine.RunFrame(1.5f);
    testing::internal::CaptureStdout();
    Log::Debug("Game Manager {}", 4);
    Log::Debug("second line");
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[   1.500] Game Manager 4\n[   1.500] second line\n");
}

TEST(Log, WritesOutTheLevelSetAndAboveWarningsUnlessTold)
{
    struct Case
    {
        std::optional<LogLevel> level; // none: the default
        const char* out;
        std::vector<const char*> err;
    };
    // Debug lines are expected on standard output behind the time, the others on standard error
    // behind their level's name. No Engine is made in this test, and the time then reads 0.000.
    const Case cases[] = {
        {std::nullopt, "", {"[warning] odd", "[error] broken"}},
        {LogLevel::Debug,
         "[   0.000] Game Manager 4\n",
         {"[info] pad in", "[warning] odd", "[error] broken"}},
        {LogLevel::Info, "", {"[info] pad in", "[warning] odd", "[error] broken"}},
        {LogLevel::Warning, "", {"[warning] odd", "[error] broken"}},
        {LogLevel::Error, "", {"[error] broken"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level ? static_cast<int>(*c.level) : -1);
        // With no level given this sets the current level again, so the case tests the default,
        // provided earlier tests have put theirs back.
        const LevelFor level(c.level.value_or(Log::Level()));
        std::vector<std::string> heard;
        const int id =
            Log::AddListener([&heard](LogLevel, std::string_view text) { heard.emplace_back(text); });
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        LogOneOfEach();
        std::fflush(stdout);
        std::fflush(stderr);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        // The listener holds a reference to `heard`, which ends with this pass of the loop, so it
        // must be removed before then.
        Log::RemoveListener(id);
        EXPECT_EQ(out, c.out);
        std::string expected;
        for (const char* line : c.err)
            expected.append(line).append("\n");
        EXPECT_EQ(err, expected);
        // Whatever is written out, a listener hears every line.
        EXPECT_THAT(heard, testing::ElementsAre("Game Manager 4", "pad in", "odd", "broken"));
    }
}

TEST(Log, CaptureSeesGameLinesAndEngineErrorsApart)
{
    // At this level all four lines would reach the terminal, so the empty output checked at the
    // end shows that the capture took them.
    const LevelFor debug(LogLevel::Debug);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        LogCapture capture;
        LogOneOfEach();
        EXPECT_THAT(capture.Lines(), testing::ElementsAre("Game Manager 4", "pad in"));
        EXPECT_THAT(capture.Errors(), testing::ElementsAre("odd", "broken"));
        EXPECT_TRUE(capture.Contains("Manager"));
        EXPECT_TRUE(capture.HasErrorContaining("broke"));
    }
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "kept off the terminal";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "kept off the terminal";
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
    // An empty or reversed interval gives its lower bound: (5, 5) and (5, 2) both give 5. The
    // interval (-2, -1) holds only -2.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(-2, -1), -2);

    Random::Seed(7);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(Random::Range(0, 3), first[i]);
}

TEST(StaticState, EveryEngineRunStartsClean)
{
    // Static, so that the registered lambda can reset it without a capture and it outlives this
    // test.
    static int level = 0;
    StaticState::Register([] { level = 0; });
    std::vector<int> draws;
    for (int run = 0; run < 2; ++run) {
        Engine engine;
        // The first run leaves 7 behind, so the second sees 0 only if the reset has run by the
        // time its Engine is up.
        EXPECT_EQ(level, 0);
        level = 7;
        draws.push_back(Random::Range(0, 1000000));
    }
    // Equal draws out of a million values show that both runs began from the same random state.
    EXPECT_EQ(draws[0], draws[1]);
}
