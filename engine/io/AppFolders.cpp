/*
 * Works out the three base folders from the environment and carries single files out of the data
 * folder. Desktop builds each folder through Base, while One repeats the folder it is given.
 * MoveFromData first rules out having nothing to move and a target already taken, then leaves the
 * move to DataFile and logs how it ended.
 */
#include "engine/io/AppFolders.h"

#include "engine/core/Log.h"
#include "engine/io/DataFile.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxMovedBytes = 1024 * 1024; // the files moved are a few kilobytes

// $VARIABLE/roadcrew when it is an absolute path, else ~/HOME_PART/roadcrew.
fs::path Base(const char* variable, const char* home_part)
{
    // An empty value fails the '/' test as well, so it counts as unset.
    if (const char* base = std::getenv(variable); base && *base == '/')
        return fs::path(base) / "roadcrew";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return fs::path(home) / home_part / "roadcrew";
    return fs::current_path() / ".roadcrew";
}

} // namespace

AppFolders AppFolders::Desktop()
{
    return {Base("XDG_CONFIG_HOME", ".config"), Base("XDG_STATE_HOME", ".local/state"),
            Base("XDG_DATA_HOME", ".local/share")};
}

AppFolders AppFolders::One(const fs::path& folder)
{
    return {folder, folder, folder};
}

bool AppFolders::MoveFromData(const std::string& name, const fs::path& folder) const
{
    const fs::path old = data / name, moved = folder / name;
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link still counts as a file, here and
    // at the target.
    if (folder == data || !fs::exists(fs::symlink_status(old, error)))
        return true;
    if (fs::exists(fs::symlink_status(moved, error))) {
        Log::Warning(
            "{}: left where an earlier version kept it, since {} is the one used now; remove the old "
            "one if you have no use for it",
            old.string(), moved.string());
        return false;
    }
    // The error is not tested: without the folder the move below fails and its reason is logged.
    fs::create_directories(folder, error);
    if (const std::string failure = DataFile::Move(old, moved, kMaxMovedBytes); !failure.empty()) {
        Log::Warning("{}: could not be moved to {}, where it is kept now ({}); it is left where it was",
                     old.string(), moved.string(), failure);
        return false;
    }
    Log::Info("{}: moved to {}", old.string(), moved.string());
    return true;
}
