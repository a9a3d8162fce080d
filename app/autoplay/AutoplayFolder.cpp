#include "app/autoplay/AutoplayFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The cache folder as the desktop has it: a relative XDG_CACHE_HOME is to be ignored.
fs::path CacheFolder()
{
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        return fs::path(cache) / "roadcrew";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return fs::path(home) / ".cache" / "roadcrew";
    return {};
}

// A fresh folder `parent`/`prefix`XXXXXX, or empty with `why` said.
fs::path MakeUnder(const fs::path& parent, const std::string& prefix, bool make_parent, std::string& why)
{
    std::error_code error;
    if (make_parent)
        fs::create_directories(parent, error);
    if (error) {
        why = parent.string() + ": " + error.message();
        return {};
    }
    const std::string name = (parent / (prefix + "XXXXXX")).string();
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) {
        why = parent.string() + ": " + std::strerror(errno);
        return {};
    }
    return fs::path(buffer.data());
}

} // namespace

fs::path AutoplayFolder::MakeFresh()
{
    std::string why;
    if (const fs::path cache = CacheFolder(); !cache.empty())
        if (fs::path folder = MakeUnder(cache, "autoplay-", true, why); !folder.empty())
            return folder;
    // Right in the temp folder, not in a roadcrew folder there: another user of a
    // shared /tmp could have made that one, and would own what is in it.
    std::error_code error;
    if (const fs::path temp = fs::temp_directory_path(error); !error) {
        std::string failed;
        if (fs::path folder = MakeUnder(temp, "roadcrew-autoplay-", false, failed); !folder.empty())
            return folder;
        why += (why.empty() ? "" : "; ") + failed;
    }
    throw std::runtime_error("autoplay cannot make a folder of its own (" +
                             (why.empty() ? std::string("no cache or temp folder") : why) +
                             "); give it one with --data-dir");
}

bool AutoplayFolder::KeepOnlyPictures(const fs::path& folder, const fs::path& pictures)
{
    std::error_code error;
    // Listed first: removing while walking a folder skips entries.
    std::vector<fs::path> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.path().filename() != pictures)
            written.push_back(entry.path());
    for (const fs::path& file : written)
        fs::remove_all(file, error); // a symbolic link goes, not what it names
    const fs::path kept_folder = folder / pictures;
    const bool kept =
        fs::is_directory(fs::symlink_status(kept_folder, error)) && !fs::is_empty(kept_folder, error);
    if (!kept)
        fs::remove_all(folder, error);
    return kept;
}
