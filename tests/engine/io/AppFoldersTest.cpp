#include "engine/io/AppFolders.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sys/stat.h>

using testing::HasSubstr;

namespace {

// Sets environment variables for one test, and puts back what was there.
class Environment
{
public:
    ~Environment()
    {
        for (const auto& [name, value] : saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    void Set(const std::string& name, const char* value)
    {
        if (!saved.contains(name)) {
            const char* was = std::getenv(name.c_str());
            saved[name] = was ? std::optional<std::string>(was) : std::nullopt;
        }
        value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved;
};

} // namespace

// Each kind of file has the desktop's folder for it; a relative XDG path is no
// base folder and is ignored for the default under HOME.
TEST(AppFolders, EachKindGoesToItsXdgFolderAndARelativeOneIsIgnored)
{
    struct Case
    {
        const char* what;
        const char *config, *state, *data, *home;
        AppFolders expected;
    };
    const Case cases[] = {
        {"all set",
         "/x/config",
         "/x/state",
         "/x/data",
         "/home/p",
         {"/x/config/roadcrew", "/x/state/roadcrew", "/x/data/roadcrew"}},
        {"none set",
         nullptr,
         nullptr,
         nullptr,
         "/home/p",
         {"/home/p/.config/roadcrew", "/home/p/.local/state/roadcrew", "/home/p/.local/share/roadcrew"}},
        {"relative or empty",
         "config",
         "./state",
         "",
         "/home/p",
         {"/home/p/.config/roadcrew", "/home/p/.local/state/roadcrew", "/home/p/.local/share/roadcrew"}},
        {"one set",
         nullptr,
         "/x/state",
         nullptr,
         "/home/p",
         {"/home/p/.config/roadcrew", "/x/state/roadcrew", "/home/p/.local/share/roadcrew"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Environment env;
        env.Set("XDG_CONFIG_HOME", c.config);
        env.Set("XDG_STATE_HOME", c.state);
        env.Set("XDG_DATA_HOME", c.data);
        env.Set("HOME", c.home);
        EXPECT_EQ(AppFolders::Desktop(), c.expected);
        EXPECT_FALSE(AppFolders::Desktop().Single());
    }
    Environment env;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "HOME"})
        env.Set(name, nullptr);
    EXPECT_EQ(AppFolders::Desktop(), AppFolders::One(std::filesystem::current_path() / ".roadcrew"))
        << "nowhere else to go";
    EXPECT_TRUE(AppFolders::One("/x").Single());
}

// The files an earlier version kept in the data folder move once; one already
// in its new place is never overwritten, and the old one stays with a warning.
TEST(AppFolders, AnEarlierVersionsFilesMoveOnceAndNothingIsOverwritten)
{
    TempDir root;
    const AppFolders folders{root.path / "config", root.path / "state", root.path / "data"};
    root.Write("data/keys.json", "old keys");
    root.Write("data/window.json", "old window");
    root.Write("state/window.json", "newer window");
    LogCapture log;
    EXPECT_TRUE(folders.MoveFromData("keys.json", folders.config));
    EXPECT_EQ(root.Read("config/keys.json"), "old keys");
    EXPECT_FALSE(std::filesystem::exists(root.path / "data/keys.json"));
    EXPECT_TRUE(log.Errors().empty());

    EXPECT_FALSE(folders.MoveFromData("window.json", folders.state));
    EXPECT_EQ(root.Read("state/window.json"), "newer window");
    EXPECT_EQ(root.Read("data/window.json"), "old window");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("data/window.json: left where an earlier version kept it"));

    // Once moved there is nothing to move: the file in its place is the one used.
    root.Write("config/keys.json", "changed since");
    EXPECT_TRUE(folders.MoveFromData("keys.json", folders.config));
    EXPECT_EQ(root.Read("config/keys.json"), "changed since");
    EXPECT_EQ(log.Errors().size(), 1u);

    const AppFolders one = AppFolders::One(root.path / "data");
    EXPECT_TRUE(one.MoveFromData("window.json", one.state)) << "one folder: it is in its place";
    EXPECT_EQ(root.Read("data/window.json"), "old window");
}

// Memory (/dev/shm) is another file system than the temporary folder here: the
// file is copied, flushed, and only then is the old one removed.
TEST(AppFolders, AFileMovesToAnotherFileSystemByACopy)
{
    struct stat shm = {}, tmp = {};
    TempDir root;
    if (stat("/dev/shm", &shm) != 0 || stat(root.path.c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "no second file system to move to";
    const std::filesystem::path config = "/dev/shm/roadcrew-test-" + root.path.filename().string();
    const AppFolders folders{config, root.path / "state", root.path / "data"};
    root.Write("data/keys.json", "old keys");
    LogCapture log;
    EXPECT_TRUE(folders.MoveFromData("keys.json", folders.config));
    std::ifstream in(config / "keys.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old keys");
    EXPECT_FALSE(std::filesystem::exists(root.path / "data/keys.json"));
    EXPECT_TRUE(log.Errors().empty());
    std::filesystem::remove_all(config);
}
