/*
 * Feeds argument lists to ParseCommandLine and checks the status it returns, the text it prints
 * and the Options it fills in. An empty status means the game should go on and run, 0 that the
 * request is already answered, and 2 that the arguments were refused. Most cases go through Parse,
 * which supplies an assets folder and a program name and discards the output; tests that read the
 * output call ParseCommandLine directly. Fresh Options for each parse keep one case's values out
 * of the next.
 */
#include "app/CommandLine.h"
#include "app/script/ScriptCommands.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace {
// The shipped assets unless the case names its own: the binary under test finds none beside it.
std::optional<int> Parse(std::vector<const char*> args, Options& options)
{
    if (std::find_if(args.begin(), args.end(),
                     [](const char* a) { return std::string_view(a) == "--assets"; }) == args.end())
        args.insert(args.begin(), {"--assets", ROADCREW_ASSETS_DIR});
    // Inserted last so that it ends up in front, as argv[0]; the --assets pair then follows as
    // ordinary arguments.
    args.insert(args.begin(), "roadcrew");
    // Keeps the help text and the expected complaints out of the test log. Both captures must be
    // ended below, since googletest allows one capture of a stream at a time.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const auto status = ParseCommandLine(static_cast<int>(args.size()), args.data(), options);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return status;
}
} // namespace

TEST(CommandLine, OptionsAndTheirExitStatuses)
{
    struct Case
    {
        std::vector<const char*> args;
        std::optional<int> status;
    };
    // --level counts from 0 and --levels from 1. With the ten shipped records, --level 9 is the
    // last level and 10 is refused, while --levels accepts 1 to 10 and refuses both 0-3 and 1-11.
    // Several cases differ from a valid one by a single character, such as "3 " or "+3", because
    // number parsers often let these through.
    const Case cases[] = {
        {{}, std::nullopt},
        {{"--headless", "--script", "play.rcs", "--seed", "7", "--fixed-fps", "30"}, std::nullopt},
        {{"--level", "9", "--quit-after", "2.5", "--log-level", "warning"}, std::nullopt},
        {{"--check-scenes", "--dump-state", "out.json", "--data-dir", "/tmp/x"}, std::nullopt},
        {{"--no-host-activity"}, std::nullopt},
        {{"--headless", "--frame-hashes", "hashes.txt"}, std::nullopt},
        {{"--help"}, 0},
        {{"--version"}, 0},
        {{"--bogus"}, 2},
        {{"--level", "10"}, 2},
        {{"--level", "two"}, 2},
        {{"--fixed-fps", "0"}, 2},
        {{"--quit-after", "-1"}, 2},
        {{"--quit-after", "0"}, std::nullopt},
        // A run that could never reach its end time would never end.
        {{"--quit-after", "nan"}, 2},
        {{"--quit-after", "inf"}, 2},
        {{"--quit-after", "-nan"}, 2},
        // A folder opens as an empty file: it would play nothing and pass.
        {{"--script", "/tmp"}, 2},
        {{"--script", "."}, 2},
        {{"--log-level", "loud"}, 2},
        {{"--seed", "-3"}, 2},
        {{"--assets", "/no/such/folder"}, 2},
        {{"stray"}, 2},
        {{"--monkey", "3", "--events", "500"}, std::nullopt},
        {{"--events", "500"}, 2}, // only a monkey plays events
        {{"--monkey", "3", "--events", "0"}, 2},
        {{"--monkey", "3", "--script", "play.rcs"}, 2},
        {{"--monkey", "-1"}, 2},
        {{"--autoplay", "--levels", "3-7", "--steering", "wheel", "--report", "r.json"}, std::nullopt},
        {{"--autoplay", "--levels", "4", "--mistake", "wrong-step"}, std::nullopt},
        {{"--autoplay", "--levels", "7-3"}, 2},
        {{"--autoplay", "--levels", "0-3"}, 2},
        {{"--autoplay", "--levels", "1-11"}, 2}, // the shipped records hold ten
        {{"--autoplay", "--levels", "1-101"}, 2},
        {{"--level", "10"}, 2},
        {{"--level", "9"}, std::nullopt},
        {{"--autoplay", "--levels", "-1"}, 2},
        {{"--autoplay", "--levels", "1--2"}, 2},
        {{"--autoplay", "--levels", "3-"}, 2},
        {{"--autoplay", "--levels", "+3"}, 2},
        {{"--autoplay", "--levels", "3-7-9"}, 2},
        {{"--autoplay", "--levels", "3 "}, 2},
        // A file written at the end of the run into a folder that is missing or
        // cannot be written fails now, not after the whole run.
        {{"--autoplay", "--report", "/no/such/folder/report.json"}, 2},
        {{"--autoplay", "--report", "/proc/report.json"}, 2},
        {{"--autoplay", "--report", "/tmp"}, 2},
        {{"--dump-state", "/no/such/folder/state.json"}, 2},
        {{"--dump-state", "/proc/state.json"}, 2},
        {{"--dump-state", "/tmp"}, 2},
        {{"--autoplay", "--steering", "feet"}, 2},
        {{"--autoplay", "--mistake", "all"}, 2},
        {{"--autoplay", "--input", "pad"}, std::nullopt},
        {{"--autoplay", "--input", "mouse"}, 2},
        {{"--input", "keys"}, 2}, // only autoplay plays with one input
        {{"--autoplay", "--script", "play.rcs"}, 2},
        {{"--levels", "1-3"}, 2}, // only autoplay plays levels in turn
        {{"--no-vsync", "--fullscreen"}, std::nullopt},
        {{"--max-fps", "144"}, std::nullopt},
        {{"--max-fps", "0"}, std::nullopt},
        {{"--max-fps", "-1"}, 2},
        {{"--max-fps", "fast"}, 2},
    };
    for (const Case& c : cases) {
        std::string line;
        // Rebuilds the command line as typed, so that a failure shows which case it came from.
        for (const char* a : c.args)
            line += std::string(a) + " ";
        SCOPED_TRACE(line);
        Options options;
        // Parse takes the list by value, so the arguments it inserts do not reach the table.
        EXPECT_EQ(Parse(c.args, options), c.status);
    }
}

TEST(CommandLine, ABadValueNamesItsOption)
{
    struct Case
    {
        std::vector<const char*> args;
        const char* option;
    };
    // The option expected in the message is the one at fault, except for --dump-state, where the
    // message must hold the path that cannot be written.
    for (const Case& c :
         {Case{{"--quit-after", "nan"}, "--quit-after"}, Case{{"--script", "/tmp"}, "--script"},
          Case{{"--dump-state", "/no/such/folder/state.json"}, "/no/such/folder/state.json"},
          Case{{"--autoplay", "--levels", "1--2"}, "--levels"}}) {
        SCOPED_TRACE(c.option);
        // Called without Parse, which would throw away the error text wanted here. No --assets is
        // given either, so the bad value has to be named even then.
        std::vector<const char*> args = c.args;
        args.insert(args.begin(), "roadcrew");
        Options options;
        testing::internal::CaptureStderr();
        const auto status = ParseCommandLine(static_cast<int>(args.size()), args.data(), options);
        // Ends the capture before the checks, so that their own failure messages reach the log.
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2);
        EXPECT_THAT(error, testing::HasSubstr(c.option));
    }
}

TEST(CommandLine, ValuesLandInTheOptions)
{
    Options options;
    // An ASSERT, as the values below mean nothing if the parse was refused.
    ASSERT_EQ(Parse({"--headless", "--script", "-", "--seed", "7", "--fixed-fps", "30", "--level", "4",
                     "--quit-after", "2.5", "--log-level", "error", "--data-dir", "/tmp/prefs"},
                    options),
              std::nullopt);
    EXPECT_TRUE(options.headless);
    // A lone dash is taken as the script's name, not as an unknown option.
    EXPECT_EQ(options.script, "-");
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.fixed_fps, 30);
    EXPECT_EQ(options.level, 4);
    EXPECT_EQ(options.quit_after, 2.5);
    EXPECT_EQ(options.log_level, LogLevel::Error);
    EXPECT_EQ(options.folders, AppFolders::One("/tmp/prefs")) << "everything in that one folder";
    EXPECT_TRUE(options.data_dir_given);
    // None of the arguments above concerns the window; the next parse, with --resolution and
    // --no-vsync, sets it.
    EXPECT_FALSE(options.window_chosen);

    Options autoplay;
    ASSERT_EQ(Parse({"--autoplay", "--levels", "3-7", "--resolution", "800x600", "--no-vsync"}, autoplay),
              std::nullopt);
    EXPECT_TRUE(autoplay.autoplay);
    // A range is kept as its two ends, not as the levels between; a single level, as below, is
    // kept as one number.
    EXPECT_EQ(autoplay.autoplay_levels, (std::vector<int>{3, 7}));
    EXPECT_TRUE(autoplay.window_chosen);
    EXPECT_FALSE(autoplay.vsync);
    Options one;
    ASSERT_EQ(Parse({"--autoplay", "--levels", "4"}, one), std::nullopt);
    EXPECT_EQ(one.autoplay_levels, (std::vector<int>{4}));

    Options defaults;
    // Fixes the base folders, so the defaults checked below do not depend on the environment of
    // whoever runs the tests.
    setenv("XDG_CONFIG_HOME", "/tmp/xdg-config", 1);
    setenv("XDG_STATE_HOME", "/tmp/xdg-state", 1);
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    ASSERT_EQ(Parse({}, defaults), std::nullopt);
    // Without --data-dir the three kinds of file go to separate folders, each a "roadcrew" folder
    // under its own base.
    EXPECT_EQ(defaults.folders.config, "/tmp/xdg-config/roadcrew");
    EXPECT_EQ(defaults.folders.state, "/tmp/xdg-state/roadcrew");
    EXPECT_EQ(defaults.folders.data, "/tmp/xdg/roadcrew");
    EXPECT_FALSE(defaults.data_dir_given) << "autoplay then plays in a folder of its own";
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(defaults.fixed_fps, 60);
}

// --level and --levels reach as far as the assets' level records; assets without
// records, or with more than the game takes, are refused.
TEST(CommandLine, TheLevelsAreAsManyAsTheAssetsRecords)
{
    TempDir eleven, none, many;
    // The list is left open so that it can grow. It starts with one record and the first loop adds
    // ten, making eleven; the second adds ninety more, making 101, one past the hundred the game
    // takes. The closing "]}" goes into a temporary at each Write and never into the string
    // itself.
    std::string records = R"({"levels": [{})";
    for (int i = 1; i < 11; ++i)
        records += ", {}";
    eleven.Write("levels.json", records + "]}");
    // Gives the folder some content but no levels.json, so the missing records are what is wrong
    // with it.
    none.Write("scenes/build.json", "{}");
    for (int i = 11; i < 101; ++i)
        records += ", {}";
    many.Write("levels.json", records + "]}");
    // Named strings, because the cases hold bare pointers into them; c_str() on a temporary would
    // dangle before the parse.
    const std::string eleven_path = eleven.path.string(), none_path = none.path.string(),
                      many_path = many.path.string();
    struct Case
    {
        std::vector<const char*> args;
        std::optional<int> status;
        int count;             // when parsed
        std::vector<int> play; // autoplay's levels, when parsed
    };
    // Eleven records move both limits up by one: --level 10 and --levels 11 now pass, while 11 and
    // 2-12 are refused. Where no levels are named, autoplay's range runs from 1 to the record
    // count.
    const Case cases[] = {
        {{"--assets", eleven_path.c_str(), "--level", "10"}, std::nullopt, 11, {1, 11}},
        {{"--assets", eleven_path.c_str(), "--autoplay", "--levels", "11"}, std::nullopt, 11, {11}},
        {{"--assets", eleven_path.c_str(), "--level", "11"}, 2, 0, {}},
        {{"--assets", eleven_path.c_str(), "--autoplay", "--levels", "2-12"}, 2, 0, {}},
        {{"--autoplay"}, std::nullopt, 10, {1, 10}},
        {{"--assets", none_path.c_str()}, 2, 0, {}},
        {{"--assets", many_path.c_str()}, 2, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.args.size() << " arguments, the last " << c.args.back());
        Options options;
        ASSERT_EQ(Parse(c.args, options), c.status);
        // A refused case has no count or levels to compare; its 0 and {} are fillers.
        if (c.status)
            continue;
        EXPECT_EQ(options.level_count, c.count);
        EXPECT_EQ(options.autoplay_levels, c.play);
    }
}

TEST(CommandLine, LogLevelsByNameAndWarningsUnlessTold)
{
    struct Case
    {
        std::vector<const char*> args;
        LogLevel level;
    };
    // The first case gives no option and expects Warning, so the default is tested apart from the
    // case that asks for it by name.
    const Case cases[] = {{{}, LogLevel::Warning},
                          {{"--log-level", "debug"}, LogLevel::Debug},
                          {{"--log-level", "info"}, LogLevel::Info},
                          {{"--log-level", "warning"}, LogLevel::Warning},
                          {{"--log-level", "error"}, LogLevel::Error}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "no --log-level" : c.args.back());
        Options options;
        ASSERT_EQ(Parse(c.args, options), std::nullopt);
        EXPECT_EQ(options.log_level, c.level);
    }
}

TEST(CommandLine, TheWindowsFrameCapIsTheOptionsElseNoneWithoutVsyncElseTheKeptOne)
{
    struct Case
    {
        std::vector<const char*> args;
        int kept; // in the data folder's window.json, or its default
        int cap;
    };
    // The order shows where two sources disagree: --max-fps 30 beats both --no-vsync and the kept
    // 60, and --no-vsync gives 0, no cap, even over a kept 144. An explicit --max-fps 0 must also
    // win over the kept 60, so FrameCap has to tell a given 0 from an option left out.
    const Case cases[] = {
        {{}, 60, 60},
        {{}, 144, 144},
        {{"--max-fps", "144"}, 60, 144},
        {{"--max-fps", "0"}, 60, 0},
        {{"--no-vsync"}, 60, 0},
        {{"--no-vsync"}, 144, 0},
        {{"--no-vsync", "--max-fps", "30"}, 60, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.args.size() << " options, " << c.kept << " kept");
        Options options;
        ASSERT_EQ(Parse(c.args, options), std::nullopt);
        // The kept value is passed in directly, so no window.json is needed.
        EXPECT_EQ(FrameCap(options, c.kept), c.cap);
    }
}

TEST(CommandLine, HelpListsTheScriptCommandsAfterTheOptions)
{
    const char* args[] = {"roadcrew", "--help"};
    Options options;
    testing::internal::CaptureStdout();
    // Called directly because Parse discards the printed text, which is what this test reads.
    const auto status = ParseCommandLine(2, args, options);
    const std::string help = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    const size_t section = help.find("\nScript commands:\n");
    // Stops here if the heading is missing, since the searches below start from its position.
    ASSERT_NE(section, std::string::npos) << help;
    // Also fails if --headless is not listed at all: find then returns npos, which is larger than
    // any position.
    EXPECT_LT(help.find("--headless"), section);
    for (const ScriptCommand& command : ScriptCommands()) {
        SCOPED_TRACE(command.name);
        // Searching from the heading keeps a match among the options from counting. The newlines
        // and the two-space indent make the usage fill its whole line, so a command whose usage
        // merely begins another's is not taken as listed.
        EXPECT_NE(help.find("\n  " + std::string(command.usage) + "\n", section), std::string::npos);
    }
}
