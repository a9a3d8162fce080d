#include "engine/io/Preferences.h"

#include "engine/core/Log.h"
#include "engine/io/DataFile.h"
#include "engine/io/JsonText.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The store holds one key per line or so: a file bigger than this, or nested at
// all deeper than a value, was not written by us.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
constexpr int kMaxDepth = 8;

struct Store
{
    std::map<std::string, Preferences::Value, std::less<>> values;
    fs::path file;                                // empty: in memory only
    std::set<std::string, std::less<>> from_file; // read from the file, not set since
    std::string kept;                             // the bad file's new name, once kept aside
    bool behind = false;                          // the last save failed: the file lags behind
    int writes = 0;                               // durable writes since Open
    std::string unkept;                           // why the store cannot keep the player's data, once
    bool told = false;                            // and it has been taken to tell the player
};

Store& TheStore()
{
    static Store store;
    return store;
}

// What the game's keys can mean: kept for the process, as the game gives it.
struct Range
{
    double low, high;
};
std::map<std::string, Range, std::less<>>& Ranges()
{
    static std::map<std::string, Range, std::less<>> ranges;
    return ranges;
}

// A warning in the log every time, and the first reason kept for the player.
void CannotKeep(const std::string& why)
{
    Store& store = TheStore();
    Log::Warning("{}", why);
    if (store.unkept.empty())
        store.unkept = why;
}

std::string Serialise(const Store& store)
{
    json j = json::object();
    for (const auto& [key, value] : store.values) {
        const std::string& name = key; // a structured binding cannot be captured everywhere
        std::visit([&](const auto& v) { j[name] = v; }, value);
    }
    return j.dump(2) + "\n";
}

void Save()
{
    Store& store = TheStore();
    if (store.file.empty())
        return;
    const std::string failure = DataFile::Write(store.file, Serialise(store));
    store.behind = !failure.empty();
    store.writes += failure.empty();
    if (!failure.empty())
        CannotKeep(store.file.string() + ": the preferences could not be saved: " + failure);
}

// Moves an unusable store file aside for the player (or us) to look at later;
// its new name, or empty if it could not be moved.
std::string KeepAside(const fs::path& file)
{
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    fs::path kept = file.string() + ".bad-" + std::to_string(stamp);
    for (int n = 1; fs::exists(kept); ++n)
        kept = file.string() + ".bad-" + std::to_string(stamp) + "-" + std::to_string(n);
    std::error_code error;
    fs::rename(file, kept, error);
    return error ? std::string() : kept.filename().string();
}

std::string KeptNote(const std::string& kept)
{
    return kept.empty() ? "" : " (the old file is kept as " + kept + ")";
}

void SetAside(const fs::path& file, const std::string& why)
{
    Log::Warning("{}: {}; starting from the defaults{}", file.string(), why, KeptNote(KeepAside(file)));
}

// A value the file holds that its key cannot take: the key reads as its default
// from now on, and the file is kept aside once and saved again without it, so the
// next start is clean. Keys are cut too: a hostile file may have long ones.
void DropBadValue(const std::string& key, const std::string& what)
{
    Store& store = TheStore();
    if (auto it = store.values.find(key); it != store.values.end())
        store.values.erase(it);
    store.from_file.erase(key);
    const bool first = store.kept.empty();
    if (first)
        store.kept = KeepAside(store.file);
    Log::Warning("{}: {} {}; it reads as its default{}", store.file.string(), JsonText::Abbreviate(key), what,
                 KeptNote(store.kept));
    if (first && !store.kept.empty())
        Save();
}

// A number the store can keep as it is, or what is wrong with it. Integers are
// int32; a number with a point or exponent is a float key's, as the game saves
// them, and must be finite in float. A float takes the nearest float (0.8 is not
// exact in any binary type), but never overflows to infinity nor underflows to zero.
std::optional<Preferences::Value> ReadNumber(const json& value, std::string& why)
{
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() <= std::uint64_t{INT32_MAX})
            return static_cast<int>(value.get<std::uint64_t>());
    } else if (value.is_number_integer()) {
        if (value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX)
            return static_cast<int>(value.get<std::int64_t>());
    } else {
        const double d = value.get<double>();
        if (std::isfinite(d) && std::abs(d) <= std::numeric_limits<float>::max() &&
            (d == 0 || static_cast<float>(d) != 0))
            return static_cast<float>(d);
        why = "is out of range for a float";
        return std::nullopt;
    }
    why = "is out of range for a whole number (32 bits)";
    return std::nullopt;
}

} // namespace

void Preferences::Open(const fs::path& folder)
{
    Store& store = TheStore();
    store = Store{};
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        CannotKeep(folder.string() + ": cannot make the preferences folder (" + error.message() +
                   "); preferences will not be kept");
        return;
    }
    store.file = folder / kFileName;
    DataFile::Contents contents = DataFile::Read(store.file, kMaxFileBytes);
    if (contents.status == DataFile::Contents::Status::Missing)
        return; // first run
    if (contents.status == DataFile::Contents::Status::Refused) {
        SetAside(store.file, contents.why); // a folder in its place too: saves could never replace it
        return;
    }
    const std::string& text = contents.text;
    if (JsonText::NestedDeeperThan(text, kMaxDepth)) {
        SetAside(store.file, "the file is nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return;
    }
    json j;
    try {
        j = json::parse(text);
    } catch (const json::out_of_range&) {
        SetAside(store.file, "the file holds a number too large for any type (1e999?)");
        return;
    } catch (const json::exception&) {
        SetAside(store.file, text.empty() ? "the file is empty" : "the file is damaged or cut short");
        return;
    }
    if (!j.is_object()) {
        SetAside(store.file, "the file does not hold a set of preferences");
        return;
    }
    std::vector<std::pair<std::string, std::string>> bad;
    for (const auto& [key, value] : j.items()) {
        std::string why;
        if (value.is_number()) {
            if (auto number = ReadNumber(value, why))
                store.values[key] = *number;
            else
                bad.emplace_back(key, "holds " + JsonText::Abbreviate(value) + ", which " + why);
        } else if (value.is_string()) {
            store.values[key] = value.get<std::string>();
        } else {
            bad.emplace_back(key, "holds " + JsonText::Abbreviate(value) + ", not a number or a string");
        }
    }
    for (const auto& [key, value] : store.values)
        store.from_file.insert(key);
    for (const auto& [key, what] : bad)
        DropBadValue(key, what);
}

void Preferences::Close()
{
    TheStore() = Store{};
}

fs::path Preferences::File()
{
    return TheStore().file;
}

int Preferences::Writes()
{
    return TheStore().writes;
}

std::optional<std::string> Preferences::TakeUnkeptReason()
{
    Store& store = TheStore();
    if (store.unkept.empty() || store.told)
        return std::nullopt;
    store.told = true;
    return store.unkept;
}

void Preferences::SetRange(std::string_view key, double low, double high)
{
    Ranges().insert_or_assign(std::string(key), Range{low, high});
}

namespace {
const char* TypeName(int)
{
    return "a whole number (32 bits)";
}
const char* TypeName(float)
{
    return "a float";
}
const char* TypeName(const std::string&)
{
    return "a string";
}

// The same number in T, if T holds it exactly: a file's 2.0 is an int key's 2.
template <class T> std::optional<T> Exactly(const Preferences::Value& value)
{
    if (const T* v = std::get_if<T>(&value))
        return *v;
    if constexpr (std::is_same_v<T, int>) {
        if (const float* f = std::get_if<float>(&value);
            f && *f >= -2147483648.0f && *f < 2147483648.0f && std::trunc(*f) == *f)
            return static_cast<int>(*f);
    } else if constexpr (std::is_same_v<T, float>) {
        if (const int* i = std::get_if<int>(&value); i && static_cast<double>(static_cast<float>(*i)) == *i)
            return static_cast<float>(*i);
    }
    return std::nullopt;
}

std::string Shown(const Preferences::Value& value)
{
    return std::visit([](const auto& v) { return JsonText::Abbreviate(json(v)); }, value);
}

// A value stored with another type reads as the default, as a missing one does.
// If it came from the file (hand-edited "3" for a level), it is a bad value there.
// So is a number from the file outside what its key can mean ("Level": -1).
template <class T> T Get(std::string_view key, T fallback)
{
    Store& store = TheStore();
    const auto it = store.values.find(key);
    if (it == store.values.end())
        return fallback;
    const bool from_file = store.from_file.contains(key);
    std::optional<T> v = Exactly<T>(it->second);
    std::string why = "not " + std::string(TypeName(fallback));
    if constexpr (!std::is_same_v<T, std::string>) {
        if (const auto range = Ranges().find(key); v && from_file && range != Ranges().end() &&
                                                   !(*v >= range->second.low && *v <= range->second.high)) {
            v.reset();
            why = fmt::format("outside what it can mean ({} to {})", range->second.low, range->second.high);
        }
    }
    if (v)
        return *v;
    if (from_file) {
        const std::string name = it->first; // the entry goes
        DropBadValue(name, "holds " + Shown(it->second) + ", " + why);
    }
    return fallback;
}

// Equal as the file writes them: -0.0 is not 0.0 there.
bool Same(const Preferences::Value& a, const Preferences::Value& b)
{
    const float* x = std::get_if<float>(&a);
    const float* y = std::get_if<float>(&b);
    if (x && y)
        return std::bit_cast<std::uint32_t>(*x) == std::bit_cast<std::uint32_t>(*y);
    return a == b;
}

// A value equal to the stored one changes nothing on disk, so it is not written
// again: components set what they read at start-up, and each durable write
// costs a few flushes.
void Put(std::string_view key, Preferences::Value value)
{
    Store& store = TheStore();
    if (auto it = store.from_file.find(key); it != store.from_file.end())
        store.from_file.erase(it);
    auto& values = store.values;
    if (auto it = values.find(key); it == values.end())
        values.emplace(std::string(key), std::move(value));
    else if (Same(it->second, value) && !store.behind)
        return;
    else
        it->second = std::move(value);
    Save();
}
} // namespace

int Preferences::GetInt(std::string_view key, int fallback)
{
    return Get<int>(key, fallback);
}

float Preferences::GetFloat(std::string_view key, float fallback)
{
    return Get<float>(key, fallback);
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback)
{
    return Get<std::string>(key, std::string(fallback));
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
