/*
 * Checks the folder an autoplay run writes into, from its making to its clearing away. The first
 * two tests steer MakeFresh through environment variables, which EnvironmentFor swaps in and
 * restores, and look at where the folder lands, who may open it and what is said when none can be
 * made. The last fills a folder as a run would and checks what KeepOnlyPictures leaves, using
 * Names to compare the whole tree. TempDir folders hold the files, so the tests work on throwaway
 * paths.
 */
#include "app/autoplay/AutoplayFolder.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Sets environment variables for a test (none: unset), and puts them back.
class EnvironmentFor
{
public:
    explicit EnvironmentFor(const std::map<std::string, std::optional<std::string>>& values)
    {
        for (const auto& [name, value] : values) {
            const char* was = std::getenv(name.c_str());
            // Copied into a string before Set runs, because a later setenv or unsetenv may
            // invalidate the pointer getenv returned. A variable that was unset is kept as
            // nullopt, so the destructor unsets it again rather than leaving it empty.
            saved[name] = was ? std::optional<std::string>(was) : std::nullopt;
            Set(name, value);
        }
    }
    ~EnvironmentFor()
    {
        for (const auto& [name, value] : saved)
            Set(name, value);
    }
    // A copy would restore the same variables a second time, perhaps over values set since.
    EnvironmentFor(const EnvironmentFor&) = delete;
    EnvironmentFor& operator=(const EnvironmentFor&) = delete;

private:
    static void Set(const std::string& name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    std::map<std::string, std::optional<std::string>> saved;
};

std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    // The walk lists folders as well as files, so a kept picture brings its parent folder into the
    // set too.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

} // namespace

TEST(AutoplayFolder, IsMadeFreshEachRunUnderTheCacheFolderElseTheTempFolder)
{
    TempDir root;
    // A plain file where a folder is expected: nothing can be created beneath it, whatever the
    // user's rights, so making the cache fails reliably.
    root.Write("a file", "not a folder");
    // Only temp is created here. The home and cache folders do not exist yet, so MakeFresh has to
    // create the missing parents itself.
    const std::string home = (root.path / "home").string(), temp = (root.path / "temp").string();
    fs::create_directories(temp);
    struct Case
    {
        const char* what;
        std::optional<std::string> cache;
        fs::path parent;
        const char* prefix;
    };
    const Case cases[] = {
        {"XDG_CACHE_HOME", (root.path / "cache").string(), root.path / "cache" / "roadcrew", "autoplay-"},
        {"a relative XDG_CACHE_HOME is ignored", "cache", root.path / "home" / ".cache" / "roadcrew",
         "autoplay-"},
        {"no XDG_CACHE_HOME", std::nullopt, root.path / "home" / ".cache" / "roadcrew", "autoplay-"},
        {"a cache that cannot be made", (root.path / "a file").string(), root.path / "temp",
         "roadcrew-autoplay-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one pass of the loop, so the variables are back as they were before the next
        // case sets its own.
        const EnvironmentFor env({{"XDG_CACHE_HOME", c.cache}, {"HOME", home}, {"TMPDIR", temp}});
        // Both are made before either is checked, so the second call meets the first folder still
        // in place and must choose another name.
        const fs::path first = AutoplayFolder::MakeFresh(), second = AutoplayFolder::MakeFresh();
        EXPECT_NE(first, second);
        for (const fs::path& folder : {first, second}) {
            EXPECT_EQ(folder.parent_path(), c.parent);
            EXPECT_THAT(folder.filename().string(), testing::StartsWith(c.prefix));
            EXPECT_TRUE(fs::is_empty(folder));
            struct stat info = {};
            ASSERT_EQ(::stat(folder.c_str(), &info), 0);
            // The mask drops the file type bits and leaves the permissions: 0700 is read, write
            // and enter for the owner and nothing for others.
            EXPECT_EQ(info.st_mode & 0777, 0700u) << "the run's own";
        }
    }
}

TEST(AutoplayFolder, SaysWhyWhenNoFolderCanBeMade)
{
    TempDir root;
    root.Write("a file", "not a folder");
    // Closes the places the first test found in use: the cache and temp paths lead to a plain
    // file, and there is no HOME to fall back on.
    const EnvironmentFor env({{"XDG_CACHE_HOME", (root.path / "a file").string()},
                              {"HOME", std::nullopt},
                              {"TMPDIR", (root.path / "a file").string()}});
    try {
        AutoplayFolder::MakeFresh();
        ADD_FAILURE() << "made a folder";
    } catch (const std::runtime_error& e) {
        // The message must name the path that failed and the option that gets round it.
        EXPECT_THAT(e.what(), testing::HasSubstr("a file"));
        EXPECT_THAT(e.what(), testing::HasSubstr("--data-dir"));
    }
}

TEST(AutoplayFolder, KeepsOnlyThePicturesAndGoesWhenThereAreNone)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> pictures;
        bool pictures_folder;
        bool kept;
    };
    const Case cases[] = {
        {"pictures", {"screenshots/01-Splash.png", "screenshots/02-Sample.png"}, true, true},
        {"an empty pictures folder", {}, true, false},
        {"no pictures folder", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir run, elsewhere;
        const fs::path folder = run.path / "autoplay-run";
        // What a run writes: the profile's files, a save's spare, a folder of its own.
        for (const char* file : {"preferences.json", "preferences.json.tmp", "keys.json", "window.json",
                                 "roadcrew.lock", "state/window.json"})
            run.Write("autoplay-run/" + std::string(file), "{}");
        const fs::path outside = elsewhere.Write("player.json", "the player's");
        // Points out of the run's folder, to show that clearing removes the link without following
        // it to the file.
        fs::create_symlink(outside, folder / "link");
        if (c.pictures_folder)
            fs::create_directories(folder / "screenshots");
        std::set<std::string> expected;
        for (const std::string& picture : c.pictures) {
            run.Write("autoplay-run/" + picture, "png");
            expected.insert(picture);
        }
        EXPECT_EQ(AutoplayFolder::KeepOnlyPictures(folder, "screenshots"), c.kept);
        if (c.kept) {
            // Names lists the folder itself beside its pictures, so it belongs in the expected
            // set.
            expected.insert("screenshots");
            EXPECT_EQ(Names(folder), expected);
        } else {
            // With no picture to keep, the run's folder itself goes, an empty pictures folder
            // included.
            EXPECT_FALSE(fs::exists(folder));
        }
        EXPECT_EQ(elsewhere.Read("player.json"), "the player's") << "a link goes, not what it names";
    }
}
