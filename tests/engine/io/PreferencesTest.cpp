#include "engine/io/Preferences.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScene.h"

#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using testing::HasSubstr;

namespace {
// The store is process-wide: each test opens its own folder and leaves none open.
struct StoreFixture
{
    TempDir dir;
    LogCapture log;
    StoreFixture() { Preferences::Open(dir.path); }
    ~StoreFixture() { Preferences::Close(); }
    void Reopen() { Preferences::Open(dir.path); }
};
} // namespace

TEST(Preferences, TypedValuesSurviveARestartAndAbsentKeysReadTheirDefault)
{
    StoreFixture f;
    EXPECT_EQ(Preferences::GetInt("Level"), 0);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Sound", 0.25f), 0.25f);
    EXPECT_EQ(Preferences::GetString("Name", "none"), "none");

    Preferences::SetInt("Level", 4);
    Preferences::SetFloat("Music", 0.8f);
    Preferences::SetFloat("Whole", 1.0f);
    Preferences::SetString("Name", "Crew \"one\"");
    Preferences::Close();
    EXPECT_EQ(Preferences::GetInt("Level"), 0) << "closed: nothing in memory";

    f.Reopen();
    EXPECT_EQ(Preferences::GetInt("Level"), 4);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Music"), 0.8f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Whole"), 1.0f) << "a whole float stays a float";
    EXPECT_EQ(Preferences::GetString("Name"), "Crew \"one\"");
    // Another type for the key reads as the default, as an absent one does.
    EXPECT_EQ(Preferences::GetInt("Music", -1), -1);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Level", -1), -1);
    EXPECT_TRUE(f.log.Errors().empty());
    EXPECT_FALSE(std::filesystem::exists(f.dir.path / "preferences.json.tmp"));
}

TEST(Preferences, AnUnusableFileGivesDefaultsOneWarningAndIsKept)
{
    struct Case
    {
        const char* text;
        const char* warning;
    };
    const Case cases[] = {
        {"", "the file is empty"},
        {R"({"Level": 3, "Sou)", "the file is damaged or cut short"},
        {"\x01\x02garbage", "the file is damaged or cut short"},
        {R"([1, 2, 3])", "the file does not hold a set of preferences"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        TempDir dir;
        dir.Write("preferences.json", c.text);
        LogCapture log;
        Preferences::Open(dir.path);
        EXPECT_EQ(Preferences::GetInt("Level"), 0);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], HasSubstr((dir.path / "preferences.json").string()));
        EXPECT_THAT(log.Errors()[0], HasSubstr(c.warning));
        int kept = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path))
            if (entry.path().filename().string().starts_with("preferences.json.bad-")) {
                ++kept;
                std::ifstream in(entry.path(), std::ios::binary);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text) << "kept as it was";
            }
        EXPECT_EQ(kept, 1);
        Preferences::SetInt("Level", 2); // and the game goes on saving
        Preferences::Open(dir.path);
        EXPECT_EQ(Preferences::GetInt("Level"), 2);
        Preferences::Close();
    }
}

TEST(Preferences, AValueOfAnUnknownTypeReadsAsItsDefault)
{
    TempDir dir;
    dir.Write("preferences.json", R"({"Level": [1], "Sound": 0.5, "Rate_Us": true})");
    LogCapture log;
    Preferences::Open(dir.path);
    EXPECT_EQ(Preferences::GetInt("Level"), 0);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Sound"), 0.5f);
    EXPECT_EQ(Preferences::GetInt("Rate_Us"), 0);
    EXPECT_EQ(log.Errors().size(), 2u);
    Preferences::Close();
}

// A child process saves in a loop; it is killed at a random moment, many times.
// The file must always hold one whole state: the old one or the new one.
TEST(Preferences, AKillDuringSavesLeavesTheOldOrTheNewStateComplete)
{
    TempDir dir;
    std::mt19937 random(1234);
    int last_seen = -1;
    for (int run = 0; run < 40; ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LogCapture quiet;
            Preferences::Open(dir.path);
            const std::string padding(4000, 'x');
            for (int i = Preferences::GetInt("Counter");; ++i) {
                Preferences::SetString("Padding", padding + std::to_string(i + 1));
                Preferences::SetInt("Counter", i + 1);
            }
        }
        usleep(std::uniform_int_distribution<int>(1000, 15000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        std::ifstream in(dir.path / "preferences.json", std::ios::binary);
        if (!in)
            continue; // killed before its first save
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        nlohmann::json j;
        ASSERT_NO_THROW(j = nlohmann::json::parse(text)) << "run " << run << ": " << text.substr(0, 80);
        const int counter = j.value("Counter", 0);
        const std::string padding = j.value("Padding", std::string());
        // Saved in pairs: the padding is one ahead of the counter or level with it.
        const int padded = std::stoi(padding.substr(4000));
        EXPECT_TRUE(padded == counter || padded == counter + 1) << counter << " / " << padded;
        EXPECT_GE(counter, last_seen);
        last_seen = counter;
    }
    EXPECT_GT(last_seen, 0);
}
