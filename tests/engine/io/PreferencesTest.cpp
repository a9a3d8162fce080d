#include "engine/io/Preferences.h"
#include "engine/io/DataFolderLock.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScene.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testing::HasSubstr;

namespace {
// Matches by prefix, so whatever follows "bad-" in the name does not matter. Each match adds 1, as
// a bool turned into an int.
int KeptFiles(const std::filesystem::path& folder)
{
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        kept += entry.path().filename().string().starts_with("preferences.json.bad-");
    return kept;
}

// The store is process-wide: each test opens its own folder and leaves none open.
struct StoreFixture
{
    TempDir dir;
    LogCapture log;
    // Opens the store on a folder that is still empty, so a test begins with no keys.
    StoreFixture() { Preferences::Open(dir.path); }
    ~StoreFixture() { Preferences::Close(); }
    // Opens the same folder again, with or without a Close before it. Open reads the file afresh,
    // so what a test sees afterwards came from disk.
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
    // A number reads in the other numeric type if it holds it exactly; any other
    // type reads as the default, as an absent key does.
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Level", -1), 4);
    EXPECT_EQ(Preferences::GetInt("Whole", -1), 1);
    EXPECT_EQ(Preferences::GetInt("Music", -1), -1);
    EXPECT_EQ(Preferences::GetInt("Name", -1), -1);
    // Empties the store's memory, so the values checked after Reopen can only come from the file.
    Preferences::Close();
    EXPECT_EQ(Preferences::GetInt("Level"), 0) << "closed: nothing in memory";

    f.Reopen();
    EXPECT_EQ(Preferences::GetInt("Level"), 4);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Music"), 0.8f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Whole"), 1.0f) << "a whole float stays a float";
    EXPECT_EQ(Preferences::GetString("Name"), "Crew \"one\"");
    // The mismatched reads above gave their defaults without a warning, since those values were
    // set in this run. A misfit that comes from the file is reported, as a later test checks.
    EXPECT_TRUE(f.log.Errors().empty());
    EXPECT_FALSE(std::filesystem::exists(f.dir.path / "preferences.json.tmp"));
}

TEST(Preferences, ASetOfTheStoredValueWritesNothingAndAChangeIsWrittenAtOnce)
{
    StoreFixture f;
    Preferences::SetInt("Level", 4);
    Preferences::SetFloat("Music", 0.0f);
    Preferences::SetString("Name", "Crew");
    // Three sets of new keys make three writes: each is written at once, not gathered up.
    const int written = Preferences::Writes();
    EXPECT_EQ(written, 3);
    struct Case
    {
        std::function<void()> set;
        int writes;
    };
    // The cases run in order on one store. 0.0f == -0.0f is true, so a plain comparison of values
    // would miss the fourth case, and the fifth changes only the type. "New" is absent, so setting
    // it to 0 must write even though an absent key already reads as 0.
    const Case cases[] = {
        {[] { Preferences::SetInt("Level", 4); }, 0},
        {[] { Preferences::SetFloat("Music", 0.0f); }, 0},
        {[] { Preferences::SetString("Name", "Crew"); }, 0},
        {[] { Preferences::SetFloat("Music", -0.0f); }, 1}, // the file writes -0.0
        {[] { Preferences::SetFloat("Level", 4.0f); }, 1},  // 4 becomes 4.0
        {[] { Preferences::SetString("Name", "Crew two"); }, 1},
        {[] { Preferences::SetInt("New", 0); }, 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        // Writes keeps a running total, so each case is judged by the difference. Opening the
        // store again sets the total back to 0.
        const int at = Preferences::Writes();
        cases[i].set();
        EXPECT_EQ(Preferences::Writes() - at, cases[i].writes);
    }
    f.Reopen();
    EXPECT_EQ(Preferences::Writes(), 0);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Level"), 4.0f);
    EXPECT_EQ(Preferences::GetInt("Level", -1), 4);
    EXPECT_EQ(Preferences::GetString("Name"), "Crew two");
    EXPECT_EQ(Preferences::GetInt("New", -1), 0);
    Preferences::SetInt("New", 0);
    EXPECT_EQ(Preferences::Writes(), 0) << "the value read from the file is the one stored";
}

TEST(Preferences, AnUnusableFileGivesDefaultsOneWarningAndIsKept)
{
    struct Case
    {
        std::string text;
        const char* warning;
    };
    // Parentheses make these 200,000 copies of one character; braces would make a two-character
    // string. A parser that recurses once for each level could run out of stack on them.
    const std::string deep(200'000, '['), closed(200'000, ']');
    // Many of these hold a readable "Level": 3, yet 0 is expected below: a file with one unusable
    // part is rejected as a whole, not read as far as it goes. The last text is too big because
    // the 1048576 letters of the name alone reach the limit before the rest is added.
    const Case cases[] = {
        {"", "the file is empty"},
        {R"({"Level": 3, "Sou)", "the file is damaged or cut short"},
        {"\x01\x02garbage", "the file is damaged or cut short"},
        {R"([1, 2, 3])", "the file does not hold a set of preferences"},
        {R"({"Level": 3, "x": )" + deep + closed + "}", "nested deeper than"},
        {R"({"Level": 3, "x": [[[[[[[[[[1]]]]]]]]]]})", "nested deeper than"},
        {R"({"Level": 3, "Sound": 1e999})", "a number too large"},
        {R"({"Level": 3, "Name": ")" + std::string(1 << 20, 'x') + "\"}", "more than the 1048576"},
    };
    for (const Case& c : cases) {
        // The inner parentheses build a std::string first, as two character pointers cannot be
        // added. The text is cut to 30 characters because some cases are huge.
        SCOPED_TRACE(c.warning + (" from " + c.text.substr(0, 30)));
        TempDir dir;
        dir.Write("preferences.json", c.text);
        LogCapture log;
        Preferences::Open(dir.path);
        EXPECT_EQ(Preferences::GetInt("Level"), 0);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], HasSubstr((dir.path / "preferences.json").string()));
        EXPECT_THAT(log.Errors()[0], HasSubstr(c.warning));
        ASSERT_EQ(KeptFiles(dir.path), 1);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path))
            if (entry.path().filename().string().starts_with("preferences.json.bad-")) {
                std::ifstream in(entry.path(), std::ios::binary);
                // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on a
                // mismatch, and the longest has over a million characters.
                EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == c.text)
                    << "kept as it was";
            }
        // With the bad file moved aside, a set creates a new one, and the next Open reads it as
        // usual.
        Preferences::SetInt("Level", 2); // and the game goes on saving
        Preferences::Open(dir.path);
        EXPECT_EQ(Preferences::GetInt("Level"), 2);
        Preferences::Close();
    }
}

// A store file that is no plain file is never read (a FIFO would hold start-up,
// /dev/zero would be read until memory ran out) and is set aside like any bad
// one, so the saves that follow can take its place: a folder there made every
// save fail.
TEST(Preferences, AStoreFileThatIsNoPlainFileIsSetAsideAndTheGameSavesOn)
{
    struct Case
    {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* warning;
    };
    const Case cases[] = {
        {"a FIFO", [](const auto& file) { mkfifo(file.c_str(), 0644); }, "not a plain file"},
        {"/dev/zero", [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
         "not a plain file"},
        {"a folder", [](const auto& file) { std::filesystem::create_directories(file / "inside"); },
         "it is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.make(dir.path / "preferences.json");
        LogCapture log;
        Preferences::Open(dir.path);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], HasSubstr((dir.path / "preferences.json").string() + ": it is"));
        EXPECT_THAT(log.Errors()[0], HasSubstr(c.warning));
        EXPECT_EQ(KeptFiles(dir.path), 1);
        Preferences::SetInt("Level", 2);
        Preferences::Open(dir.path);
        EXPECT_EQ(Preferences::GetInt("Level"), 2) << "saved in its place";
        EXPECT_EQ(log.Errors().size(), 1u);
        Preferences::Close();
    }
}

// A value its key cannot take exactly is a bad value: one short warning naming the
// file and the key, the key's default, the file kept aside once and saved again
// without it, so the next start is clean. Never a different number.
TEST(Preferences, AValueItsKeyCannotTakeExactlyReadsAsItsDefaultAndTheFileIsKept)
{
    // Selects the getter that reads the key. The file does not say which type the game wants, so a
    // misfit shows only when the key is read.
    enum Type
    {
        kInt,
        kFloat,
        kString
    };
    struct Case
    {
        std::string value;
        Type type;
        const char* warning; // null: read as it is
        float read = -1;     // the default is -1
    };
    // Builds an array of 100,001 ones, about 200,000 characters: under the file size limit, yet
    // far too long to quote in a warning.
    std::string wide = "[";
    for (int i = 0; i < 100'000; ++i)
        wide += "1,";
    wide += "1]";
    // Whole numbers must fit exactly. 2147483648 is one past the largest int, and 16777217 is 2^24
    // + 1, which a float would round to 16777216. 1e-50 would turn into 0 and is refused, whereas
    // 0.8 is accepted as the nearest float. 3e9 is whole in value but written as a floating-point
    // number beyond int, so it counts as not a whole number.
    const Case cases[] = {
        {"18446744073709551615", kInt, "out of range for a whole number"},
        {"2147483648", kInt, "out of range for a whole number"},
        {"-2147483649", kInt, "out of range for a whole number"},
        {"-2147483648", kInt, nullptr, -2147483648.0f},
        {"1e308", kFloat, "out of range for a float"},
        {"-1e39", kFloat, "out of range for a float"},
        {"1e-50", kFloat, "out of range for a float"},
        {"16777217", kFloat, "not a float"},
        {"3", kFloat, nullptr, 3},
        {"0.8", kFloat, nullptr, 0.8f},
        {"\"3\"", kInt, "not a whole number"},
        {"2.0", kInt, nullptr, 2},
        {"2.5", kInt, "not a whole number"},
        {"3e9", kInt, "not a whole number"},
        {"5", kString, "not a string"},
        {"true", kInt, "not a number or a string"},
        {"null", kFloat, "not a number or a string"},
        {R"({"a": [[[1]]]})", kInt, "not a number or a string"},
        {wide, kInt, "not a number or a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.substr(0, 30));
        TempDir dir;
        dir.Write("preferences.json", R"({"Keep": 7, "Key": )" + c.value + "}");
        LogCapture log;
        Preferences::Open(dir.path);
        // Brings the three getters to one float for the comparison. The string case reads its
        // default "-1", which becomes -1 like the others. The int results expected here convert to
        // float exactly.
        const float read = c.type == kInt     ? static_cast<float>(Preferences::GetInt("Key", -1))
                           : c.type == kFloat ? Preferences::GetFloat("Key", -1)
                                              : std::stof(Preferences::GetString("Key", "-1"));
        EXPECT_EQ(read, c.read);
        // A bad value costs only its own key; the good one beside it still reads.
        EXPECT_EQ(Preferences::GetInt("Keep"), 7);
        if (c.warning) {
            ASSERT_EQ(log.Errors().size(), 1u);
            EXPECT_THAT(log.Errors()[0], HasSubstr((dir.path / "preferences.json").string() + ": \"Key\""));
            EXPECT_THAT(log.Errors()[0], HasSubstr(c.warning));
            EXPECT_LT(log.Errors()[0].size(), 300u) << "the value is cut short";
        } else {
            EXPECT_TRUE(log.Errors().empty());
        }
        EXPECT_EQ(KeptFiles(dir.path), c.warning ? 1 : 0);

        // Nothing was set since the first Open, so a bad key can be gone only if the store rewrote
        // the file by itself. The log spans both opens: a count still at 1 means the second added
        // no warning.
        Preferences::Open(dir.path); // the next start is clean
        EXPECT_EQ(Preferences::HasKey("Key"), !c.warning);
        EXPECT_EQ(Preferences::GetInt("Keep"), 7);
        EXPECT_EQ(log.Errors().size(), c.warning ? 1u : 0u);
        Preferences::Close();
    }
}

// The game gives a key its range; a number of the file outside it is a bad value
// when it is read, whichever type reads it. What the game sets itself stands.
TEST(Preferences, ANumberOfTheFileOutsideItsKeysRangeReadsAsItsDefault)
{
    Preferences::SetRange("Ranged", 0, 9);
    struct Case
    {
        const char* stored;
        float read;
        bool bad;
    };
    for (const Case c : {Case{"-1", -7, true}, Case{"10", -7, true}, Case{"9", 9, false},
                         Case{"0.5", 0.5f, false}, Case{"9.5", -7, true}}) {
        SCOPED_TRACE(c.stored);
        TempDir dir;
        dir.Write("preferences.json", std::string(R"({"Ranged": )") + c.stored + "}");
        LogCapture log;
        Preferences::Open(dir.path);
        EXPECT_FLOAT_EQ(Preferences::GetFloat("Ranged", -7), c.read);
        EXPECT_EQ(log.Errors().size(), c.bad ? 1u : 0u);
        if (c.bad) {
            EXPECT_THAT(log.Errors()[0], HasSubstr(std::string("\"Ranged\" holds ") + c.stored +
                                                   ", outside what it can mean (0 to 9)"));
        }
        EXPECT_EQ(KeptFiles(dir.path), c.bad ? 1 : 0);
        Preferences::SetInt("Ranged", 50);
        EXPECT_EQ(Preferences::GetInt("Ranged"), 50) << "the game's own value";
        Preferences::Close();
    }
}

TEST(Preferences, SeveralBadValuesKeepTheFileAsideOnce)
{
    TempDir dir;
    // "Level", "Rate_Us" and "Music" do not fit the types they are read as, which gives three
    // warnings. The file is set aside for the first of them only, so one copy is kept.
    dir.Write("preferences.json", R"({"Level": [1], "Sound": 0.5, "Rate_Us": true, "Music": "loud"})");
    LogCapture log;
    Preferences::Open(dir.path);
    EXPECT_EQ(Preferences::GetInt("Level"), 0);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Sound"), 0.5f);
    EXPECT_EQ(Preferences::GetInt("Rate_Us"), 0);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Music", 0.25f), 0.25f);
    EXPECT_EQ(log.Errors().size(), 3u);
    EXPECT_EQ(KeptFiles(dir.path), 1);
    Preferences::Close();
}

// A child process saves in a loop and is killed at a random moment, many times
// (ROADCREW_KILL_RUNS, 300 by default; the long form runs 10000). Each save it
// finished is counted in memory shared with this process, so the file must hold
// that state or the one being written when the kill came: whole, never older,
// never torn, never kept aside as bad.
TEST(Preferences, AKillDuringSavesLeavesTheOldOrTheNewStateComplete)
{
    // atoi gives 0 for text that is not a number. No child would run then, and the check near the
    // end that some save finished would fail.
    const char* runs_setting = std::getenv("ROADCREW_KILL_RUNS");
    const int runs = runs_setting ? std::atoi(runs_setting) : 300;
    TempDir dir;
    // Shared memory is needed because fork gives the child its own copy of ordinary variables, and
    // the parent would not see its count. mmap returns raw bytes, so the atomic is constructed in
    // them below.
    auto* finished = static_cast<std::atomic<int>*>(
        mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(finished, MAP_FAILED);
    new (finished) std::atomic<int>(0);
    // A fixed seed repeats the same delays on each run of the test; where in a save the kill lands
    // still varies.
    std::mt19937 random(1234);
    int kills_mid_pair = 0;
    for (int run = 0; run < runs; ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LogCapture quiet;
            Preferences::Open(dir.path);
            const std::string padding(4000, 'x');
            // A kill can come after the counter reached disk but before it was counted. If the
            // file says 8 and the count 7, this brings the count up to 8 before more saves start.
            finished->store(Preferences::GetInt("Counter")); // found on disk, so saved
            // Has no end condition, so the child stays here until it is killed and does not run
            // the parent's code below. SIGKILL runs no destructors, so its copy of dir is not
            // destroyed either.
            for (int i = finished->load();; ++i) {
                // The order of these three steps is what the parent checks. With i at 7, a kill
                // after the first leaves padding 8 and counter 7; after the second, counter 8 with
                // 7 counted as finished.
                Preferences::SetString("Padding", padding + std::to_string(i + 1));
                Preferences::SetInt("Counter", i + 1);
                finished->store(i + 1);
            }
        }
        // Waits 0.5 to 8 ms, so kills fall anywhere from the child's start to well into its loop.
        usleep(std::uniform_int_distribution<int>(500, 8000)(random));
        kill(child, SIGKILL);
        int status = 0;
        // Returns once the child is gone, so nothing can still be writing when the file is read.
        // It also keeps dead children from piling up over the runs.
        waitpid(child, &status, 0);

        std::ifstream in(dir.path / "preferences.json", std::ios::binary);
        // A missing file is acceptable only while no save has been counted.
        if (!in) {
            ASSERT_EQ(finished->load(), 0) << "run " << run << ": a finished save is gone";
            continue; // killed before its first save
        }
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        nlohmann::json j;
        ASSERT_NO_THROW(j = nlohmann::json::parse(text)) << "run " << run << ": " << text.substr(0, 80);
        const int counter = j.value("Counter", 0);
        // The number follows 4000 letters. Before any padding is saved the default gives 0, and a
        // kill after the very first save gives padding 1 with the counter absent, read as 0.
        const int padded = std::stoi(j.value("Padding", std::string(4000, 'x') + "0").substr(4000));
        const int saved = finished->load();
        // Saved in pairs: the padding one ahead of the counter, or level with it.
        ASSERT_TRUE(padded == counter || padded == counter + 1)
            << "run " << run << ": " << counter << " / " << padded;
        // The file may be one save ahead of the count, since counting comes after saving, but not
        // behind it: that would mean a finished save was lost.
        ASSERT_TRUE(counter == saved || counter == saved + 1)
            << "run " << run << ": " << counter << " after " << saved;
        kills_mid_pair += padded != counter;
    }
    // Without one finished save in all the runs, the checks above would have passed without
    // testing anything.
    EXPECT_GT(finished->load(), 0);
    EXPECT_EQ(KeptFiles(dir.path), 0);
    RecordProperty("kills", runs);
    RecordProperty("kills_between_the_two_saves_of_a_pair", kills_mid_pair);
    munmap(finished, sizeof(std::atomic<int>));
}

namespace {
// Memory this process and the children it forks share, zeroed.
template <class T> T* Shared()
{
    void* memory = mmap(nullptr, sizeof(T), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return memory == MAP_FAILED ? nullptr : new (memory) T();
}
template <class T> void Unshare(T* shared)
{
    shared->~T();
    munmap(shared, sizeof(T));
}
} // namespace

// Two processes saving into one folder at once (no lock between them): each
// writes through a temporary of its own, so the store read at any moment is one
// of their saves, whole; never empty, never torn.
TEST(Preferences, TwoProcessesSavingAtOnceNeverTearTheFile)
{
    TempDir dir;
    constexpr int kSaves = 400;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            LogCapture quiet;
            Preferences::Open(dir.path);
            const std::string padding(3000 + c * 500, 'a' + c);
            for (int i = 0; i < kSaves; ++i)
                Preferences::SetString("Padding", padding + std::to_string(i));
            _exit(Preferences::Writes() == kSaves ? 0 : 1);
        }
    }
    int reads = 0, torn = 0, running = 2;
    std::string example;
    while (running > 0) {
        for (pid_t& child : children) {
            int status = 0;
            if (child > 0 && waitpid(child, &status, WNOHANG) == child) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every save of each finished";
                child = 0;
                --running;
            }
        }
        std::ifstream in(dir.path / "preferences.json", std::ios::binary);
        if (!in)
            continue; // before the first save
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        ++reads;
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        const bool whole = j.is_object() && j.contains("Padding") && j["Padding"].is_string();
        if (!whole && torn++ == 0)
            example = text.substr(0, 60);
        EXPECT_TRUE(whole || torn > 1) << "read " << reads << ": " << example;
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_GT(reads, 0);
    RecordProperty("reads", reads);
}

// One game per data folder: the lock is held while it lives, by one process at a
// time, and let go when that process ends.
TEST(DataFolderLock, OneProcessHoldsAFolderAndTheNextTakesItWhenItEnds)
{
    TempDir dir;
    int taken[2], done[2];
    ASSERT_EQ(pipe(taken), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const DataFolderLock lock(dir.path);
        char byte = lock.Refused() ? 'n' : 'y';
        (void)!write(taken[1], &byte, 1);
        (void)!read(done[0], &byte, 1); // until the parent has tried
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(taken[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    {
        const DataFolderLock second(dir.path);
        EXPECT_TRUE(second.Refused());
        EXPECT_EQ(second.Holder(), child);
    }
    ASSERT_EQ(write(done[1], &byte, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    const DataFolderLock after(dir.path);
    EXPECT_FALSE(after.Refused()) << "the folder is free once its game has ended";
    EXPECT_TRUE(DataFolderLock(dir.path).Refused()) << "and one lock a folder, in one process too";
    for (int fd : {taken[0], taken[1], done[0], done[1]})
        close(fd);
}

// Two games started together on one data folder, many times (ROADCREW_LOCK_RUNS,
// 20 by default; the long form runs 1000): never both hold it, the one turned
// away saves nothing, and every save of the one that holds it is in the file.
TEST(DataFolderLock, TwoGamesStartedTogetherNeverBothSaveAndNothingIsLost)
{
    const char* runs_setting = std::getenv("ROADCREW_LOCK_RUNS");
    const int runs = runs_setting ? std::atoi(runs_setting) : 20;
    struct Tally
    {
        std::atomic<int> holding;
        std::atomic<int> most_holding;
        std::atomic<int> saves;
        std::atomic<int> refused;
    };
    Tally* tally = Shared<Tally>();
    ASSERT_NE(tally, nullptr);
    TempDir dir;
    for (int run = 0; run < runs; ++run) {
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        pid_t children[2];
        for (pid_t& child : children) {
            child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                char go = 0;
                close(start[1]);
                (void)!read(start[0], &go, 1); // both start at once
                const DataFolderLock lock(dir.path);
                if (lock.Refused()) {
                    ++tally->refused;
                    _exit(0);
                }
                const int now = ++tally->holding;
                for (int most = tally->most_holding;
                     now > most && !tally->most_holding.compare_exchange_weak(most, now);) {
                }
                LogCapture quiet;
                Preferences::Open(dir.path);
                for (int i = 0; i < 5; ++i) {
                    Preferences::SetInt("Counter", Preferences::GetInt("Counter") + 1);
                    ++tally->saves;
                }
                --tally->holding;
                _exit(0);
            }
        }
        close(start[0]);
        close(start[1]); // the children's read returns: go
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << run;
        }
        ASSERT_LE(tally->most_holding.load(), 1) << "run " << run << ": two games held the folder";
        LogCapture quiet;
        Preferences::Open(dir.path);
        ASSERT_EQ(Preferences::GetInt("Counter"), tally->saves.load())
            << "run " << run << ": a save was lost";
        Preferences::Close();
    }
    RecordProperty("runs", runs);
    RecordProperty("turned_away", tally->refused.load());
    Unshare(tally);
}

// On a full disk a save fails: the file keeps the last save whole, each failure is
// in the log, and the game is given the reason once, to tell the player.
TEST(Preferences, ASaveThatCannotBeDoneKeepsTheLastFileAndGivesItsReasonOnce)
{
    TempDir dir;
    Preferences::Open(dir.path);
    Preferences::SetInt("Level", 3);
    EXPECT_EQ(Preferences::TakeUnkeptReason(), std::nullopt);
    Preferences::Close();
    const int failed = OnAFullDisk([&] {
        LogCapture log;
        Preferences::Open(dir.path);
        if (Preferences::TakeUnkeptReason())
            return 1;
        Preferences::SetString("Name", std::string(100, 'x'));
        Preferences::SetInt("Level", 4);
        const std::optional<std::string> why = Preferences::TakeUnkeptReason();
        if (!why ||
            why->find((dir.path / "preferences.json").string() +
                      ": the preferences could not be saved: it cannot be written") == std::string::npos)
            return 2;
        if (Preferences::TakeUnkeptReason())
            return 3; // once
        return log.Errors().size() == 2 ? 0 : 4;
    });
    EXPECT_EQ(failed, 0);
    LogCapture log;
    Preferences::Open(dir.path);
    EXPECT_EQ(Preferences::GetInt("Level"), 3);
    EXPECT_FALSE(Preferences::HasKey("Name"));
    EXPECT_TRUE(log.Errors().empty());
    Preferences::Close();
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        EXPECT_FALSE(entry.path().filename().string().starts_with("preferences.json.tmp")) << entry.path();

    dir.Write("a file", "");
    Preferences::Open(dir.path / "a file" / "roadcrew");
    const std::optional<std::string> why = Preferences::TakeUnkeptReason();
    ASSERT_TRUE(why);
    EXPECT_THAT(*why, HasSubstr("cannot make the preferences folder"));
    Preferences::Close();
}
