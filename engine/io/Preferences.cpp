#include "engine/io/Preferences.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Store
{
    std::map<std::string, Preferences::Value, std::less<>> values;
    fs::path file; // empty: in memory only
};

Store& TheStore()
{
    static Store store;
    return store;
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

bool SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string Serialise(const Store& store)
{
    json j = json::object();
    for (const auto& [key, value] : store.values)
        std::visit([&](const auto& v) { j[key] = v; }, value);
    return j.dump(2) + "\n";
}

// Temporary file, flush, rename over the store, flush the folder.
void Save()
{
    const Store& store = TheStore();
    if (store.file.empty())
        return;
    const fs::path temporary = store.file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && WriteAll(fd, Serialise(store)) && ::fsync(fd) == 0;
    if (fd >= 0)
        ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), store.file.c_str()) == 0 && SyncFolder(store.file.parent_path());
    if (!ok)
        Log::Warning("{}: the preferences could not be saved ({})", store.file.string(),
                     std::strerror(errno));
}

// Keeps an unusable store file for the player (or us) to look at later.
void SetAside(const fs::path& file, const std::string& why)
{
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    fs::path kept = file.string() + ".bad-" + std::to_string(stamp);
    for (int n = 1; fs::exists(kept); ++n)
        kept = file.string() + ".bad-" + std::to_string(stamp) + "-" + std::to_string(n);
    std::error_code error;
    fs::rename(file, kept, error);
    Log::Warning("{}: {}; starting from the defaults{}", file.string(), why,
                 error ? "" : " (the old file is kept as " + kept.filename().string() + ")");
}

} // namespace

void Preferences::Open(const fs::path& folder)
{
    Store& store = TheStore();
    store = Store{};
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        Log::Warning("{}: cannot make the preferences folder ({}); preferences will not be kept",
                     folder.string(), error.message());
        return;
    }
    store.file = folder / kFileName;
    std::ifstream in(store.file, std::ios::binary);
    if (!in)
        return; // first run
    std::stringstream text;
    text << in.rdbuf();
    json j;
    try {
        j = json::parse(text.str());
    } catch (const json::parse_error&) {
        SetAside(store.file, text.str().empty() ? "the file is empty" : "the file is damaged or cut short");
        return;
    }
    if (!j.is_object()) {
        SetAside(store.file, "the file does not hold a set of preferences");
        return;
    }
    for (const auto& [key, value] : j.items()) {
        if (value.is_number_integer() && value.get<long long>() >= INT32_MIN &&
            value.get<long long>() <= INT32_MAX)
            store.values[key] = value.get<int>();
        else if (value.is_number_float())
            store.values[key] = value.get<float>();
        else if (value.is_string())
            store.values[key] = value.get<std::string>();
        else
            Log::Warning("{}: \"{}\" holds {}, not a number or a string; it reads as its default",
                         store.file.string(), key, value.dump());
    }
}

void Preferences::Close()
{
    TheStore() = Store{};
}

fs::path Preferences::File()
{
    return TheStore().file;
}

namespace {
template <class T> const T* Lookup(std::string_view key)
{
    const auto& values = TheStore().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Put(std::string_view key, Preferences::Value value)
{
    auto& values = TheStore().values;
    if (auto it = values.find(key); it != values.end())
        it->second = std::move(value);
    else
        values.emplace(std::string(key), std::move(value));
    Save();
}
} // namespace

// A value stored with another type reads as the default, as a missing one does.
int Preferences::GetInt(std::string_view key, int fallback)
{
    const int* v = Lookup<int>(key);
    return v ? *v : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback)
{
    const float* v = Lookup<float>(key);
    return v ? *v : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback)
{
    const std::string* v = Lookup<std::string>(key);
    return v ? *v : std::string(fallback);
}

bool Preferences::HasKey(std::string_view key)
{
    return TheStore().values.contains(key);
}

void Preferences::SetInt(std::string_view key, int value)
{
    Put(key, value);
}
void Preferences::SetFloat(std::string_view key, float value)
{
    Put(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value)
{
    Put(key, std::string(value));
}

const std::map<std::string, Preferences::Value, std::less<>>& Preferences::All()
{
    return TheStore().values;
}

fs::path Preferences::DefaultFolder()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return fs::path(data) / "roadcrew";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "roadcrew";
    return fs::current_path() / ".roadcrew";
}
