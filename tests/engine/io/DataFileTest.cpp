#include "engine/io/DataFile.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testing::HasSubstr;
using Status = DataFile::Contents::Status;

// Only a plain file within its cap is read, and never waited on: a FIFO with no
// writer, /dev/zero, a folder or an oversized file is refused with words for a
// warning, at once.
TEST(DataFile, OnlyAPlainFileWithinItsCapIsRead)
{
    TempDir dir;
    dir.Write("small.json", "{\"a\": 1}");
    dir.Write("big.json", std::string(101, 'x'));
    dir.Write("empty.json", "");
    ASSERT_EQ(mkfifo((dir.path / "fifo.json").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", dir.path / "zero.json");
    std::filesystem::create_directories(dir.path / "folder.json");
    std::filesystem::create_symlink(dir.path / "small.json", dir.path / "link.json");
    struct Case
    {
        const char* file;
        Status status;
        const char* text_or_why;
    };
    const Case cases[] = {
        {"small.json", Status::Read, "{\"a\": 1}"},
        {"link.json", Status::Read, "{\"a\": 1}"},
        {"empty.json", Status::Read, ""},
        {"missing.json", Status::Missing, ""},
        {"big.json", Status::Refused, "it is 101 bytes, more than the 100 it may have"},
        {"fifo.json", Status::Refused, "not a plain file"},
        {"zero.json", Status::Refused, "not a plain file"},
        {"folder.json", Status::Refused, "it is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const DataFile::Contents contents = DataFile::Read(dir.path / c.file, 100);
        EXPECT_EQ(contents.status, c.status);
        if (c.status == Status::Refused)
            EXPECT_THAT(contents.why, HasSubstr(c.text_or_why));
        else
            EXPECT_EQ(contents.text, c.text_or_why);
    }
}

TEST(DataFile, AWriteReplacesTheFileWholeAndLeavesNoTemporary)
{
    TempDir dir;
    const auto file = dir.path / "keys.json";
    EXPECT_EQ(DataFile::Write(file, "first"), "");
    EXPECT_EQ(DataFile::Write(file, "second"), "");
    EXPECT_EQ(dir.Read("keys.json"), "second");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path))
        ++entries;
    EXPECT_EQ(entries, 1) << "no temporary left beside it";
}

// A temporary left behind by a game killed in the middle of a write is cleared by
// the next write; a folder in the way of the old fixed name is stepped around.
TEST(DataFile, ATemporaryLeftBehindIsClearedAndAFolderInTheWayIsSteppedAround)
{
    TempDir dir;
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string stale = "preferences.json.tmp-" + std::to_string(gone);
    dir.Write(stale, "half a sa");
    const std::string alive = "preferences.json.tmp-" + std::to_string(getppid()); // a running process's
    dir.Write(alive, "being written");
    std::filesystem::create_directories(dir.path / "preferences.json.tmp");
    EXPECT_EQ(DataFile::Write(dir.path / "preferences.json", "{}"), "");
    EXPECT_EQ(dir.Read("preferences.json"), "{}");
    EXPECT_FALSE(std::filesystem::exists(dir.path / stale));
    EXPECT_TRUE(std::filesystem::exists(dir.path / alive)) << "another game's, being written";
    EXPECT_TRUE(std::filesystem::is_directory(dir.path / "preferences.json.tmp"));
}

TEST(DataFile, AWriteThatCannotBeDoneSaysWhyAndLeavesTheOldFile)
{
    TempDir dir;
    const auto file = dir.path / "window.json";
    ASSERT_EQ(DataFile::Write(file, "old"), "");
    std::filesystem::create_directories(DataFile::TemporaryOf(file)); // nothing can be made there
    EXPECT_THAT(DataFile::Write(file, "new"), HasSubstr("its temporary file window.json.tmp-"));
    EXPECT_EQ(dir.Read("window.json"), "old");
    std::filesystem::remove(DataFile::TemporaryOf(file));

    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "inside"); // a folder where the file goes
    EXPECT_THAT(DataFile::Write(file, "new"), HasSubstr("it cannot be put in place"));
    EXPECT_FALSE(std::filesystem::exists(DataFile::TemporaryOf(file))) << "its temporary is taken away";
}

// A move never replaces a file already there, on one file system (renamed) or
// onto another (copied), and leaves no temporary behind.
TEST(DataFile, AMoveNeverReplacesAFileAlreadyThere)
{
    TempDir dir;
    const std::filesystem::path memory = "/dev/shm/roadcrew-test-" + dir.path.filename().string();
    std::filesystem::create_directories(memory);
    for (const std::filesystem::path& to : {dir.path / "new" / "keys.json", memory / "keys.json"}) {
        SCOPED_TRACE(to.string());
        std::filesystem::create_directories(to.parent_path());
        dir.Write("keys.json", "old");
        {
            std::ofstream(to) << "there";
        }
        EXPECT_EQ(DataFile::Move(dir.path / "keys.json", to, 100), "a file of that name is already there");
        EXPECT_EQ(dir.Read("keys.json"), "old");
        std::ifstream there(to);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(there), {}), "there");
        EXPECT_FALSE(std::filesystem::exists(DataFile::TemporaryOf(to)));

        std::filesystem::remove(to);
        EXPECT_EQ(DataFile::Move(dir.path / "keys.json", to, 100), "");
        std::ifstream moved(to);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), "old");
        EXPECT_FALSE(std::filesystem::exists(dir.path / "keys.json"));
        EXPECT_NE(DataFile::Move(dir.path / "keys.json", to, 100), "") << "nothing left to move";
    }
    std::filesystem::remove_all(memory);
}
