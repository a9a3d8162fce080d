/*
 * Keeps the player's settings and progress in Preferences under fixed keys, and the play state in
 * static variables that outlast a scene. One table gives the range of each stored key: Register
 * hands the ranges to the store, and OutOfRange measures the live values against the same table.
 * The top of the level's range depends on the level count, so SetLevelCount renews that range
 * whenever it changes the count. The component itself only keeps one settings object alive across
 * loads and fills in volumes that were never stored.
 */
#include "game/state/DataStorage.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/io/Preferences.h"
#include "engine/reflect/Binder.h"
#include "game/Names.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>

namespace {
constexpr const char* kSound = "Sound";
constexpr const char* kMusic = "Music";
constexpr const char* kLevel = "Level";
constexpr const char* kRateUs = "Rate_Us";
constexpr const char* kSteering = "SteeringInput";
constexpr float kFirstVolume = 0.5f;
constexpr int kShippedLevelCount = 10;
int level_count = kShippedLevelCount;

// What each stored key can mean. The store takes nothing else from the file
// ("Level": -1 would stop all progress), and the monkey holds the game to the same.
struct StoredRange
{
    const char* key;
    double low;
    // A function and not a number, because the level's upper bound follows level_count, which can
    // change after this table is built.
    double (*high)();
    // Goes through the public getter, so a check sees the value the game would get, the getter's
    // default included.
    double (*read)();
};
constexpr StoredRange kStoredRanges[] = {
    {kSound, 0, [] { return 1.0; }, [] { return static_cast<double>(DataStorage::SoundVolume()); }},
    {kMusic, 0, [] { return 1.0; }, [] { return static_cast<double>(DataStorage::MusicVolume()); }},
    {kLevel, 0, [] { return static_cast<double>(DataStorage::LastLevel()); },
     [] { return static_cast<double>(DataStorage::Level()); }},
    {kRateUs, 0, [] { return 1.0; }, [] { return static_cast<double>(DataStorage::Rating()); }},
    {kSteering, 0, [] { return static_cast<double>(kSteeringSchemeCount - 1); },
     [] { return static_cast<double>(DataStorage::SteeringSelection()); }},
};
} // namespace

Handle<DataStorage> DataStorage::instance;
int DataStorage::current_level = 0;
int DataStorage::current_vehicle = 0;
int DataStorage::count_task = 0;
bool DataStorage::game_end = false;

void DataStorage::Bind(Binder<DataStorage>&)
{
}

void DataStorage::Awake()
{
    // A second settings object gives way here, before it touches the handle or the preferences, so
    // the first one stays the registered instance.
    if (DataStorage* existing = instance.Get(); existing && existing != this) {
        Log::Debug("Destroy duplicate instance");
        Destroy(Owner());
        return;
    }
    instance = this;
    Owner().KeepAcrossLoads();
    // The first launch starts at half volume; after that the player's choice stands
    // (writing 0.5 at every launch would throw away a volume chosen on the sliders).
    if (!Preferences::HasKey(kSound))
        SoundVolume(kFirstVolume);
    // Tested apart from the sound key, so a store that holds only one of the two volumes keeps it
    // and gains the other.
    if (!Preferences::HasKey(kMusic))
        MusicVolume(kFirstVolume);
}

void DataStorage::SoundVolume(float temp)
{
    Preferences::SetFloat(kSound, temp);
}
float DataStorage::SoundVolume()
{
    // The fallback is silence, not the first-launch 0.5, which Awake writes; on a fresh store a
    // read before Awake gives 0.
    return Preferences::GetFloat(kSound, 0.0f);
}
void DataStorage::MusicVolume(float temp)
{
    Preferences::SetFloat(kMusic, temp);
}
float DataStorage::MusicVolume()
{
    return Preferences::GetFloat(kMusic, 0.0f);
}
void DataStorage::SetLevelCount(int count)
{
    // At least one level is kept, so LastLevel cannot go negative: a count of 0 becomes 1, and the
    // stored level may then only be 0.
    level_count = std::clamp(count, 1, kMaxLevelCount);
    // Has to follow the assignment, since LastLevel reads level_count: with 10 levels the range
    // becomes 0 to 9.
    Preferences::SetRange(kLevel, 0, LastLevel());
}
int DataStorage::LevelCount()
{
    return level_count;
}

void DataStorage::Level(int level)
{
    Preferences::SetInt(kLevel, level);
}
int DataStorage::Level()
{
    return Preferences::GetInt(kLevel, 0);
}
void DataStorage::Rating(int value)
{
    Preferences::SetInt(kRateUs, value);
}
int DataStorage::Rating()
{
    return Preferences::GetInt(kRateUs, 0);
}
void DataStorage::SteeringSelection(int value)
{
    Preferences::SetInt(kSteering, value);
}
int DataStorage::SteeringSelection()
{
    return Preferences::GetInt(kSteering, 0);
}

std::vector<std::string> DataStorage::OutOfRange()
{
    std::vector<std::string> found;
    const auto check = [&found](const char* name, double value, double low, double high) {
        // Asks whether the value is inside and negates the answer, so that NaN, which fails both
        // comparisons, is reported as well.
        if (!(value >= low && value <= high))
            found.push_back(fmt::format("{} is {}, outside {} to {}", name, value, low, high));
    };
    for (const StoredRange& range : kStoredRanges)
        check(range.key, range.read(), range.low, range.high());
    check("current_level", current_level, 0, LastLevel());
    // An index into the level's list of vehicles, which only the level scene knows the length of.
    check("current_vehicle", current_vehicle, 0, std::numeric_limits<int>::max());
    check("count_task", count_task, 0, std::numeric_limits<int>::max());
    return found;
}

void DataStorage::Reset()
{
    // Stored preferences and level_count are left alone, so a new run still knows how many levels
    // there are.
    instance.Reset();
    current_level = 0;
    current_vehicle = 0;
    count_task = 0;
    game_end = false;
}

void DataStorage::Register()
{
    // The upper bounds are worked out at this moment, so the level's range uses the present count
    // until SetLevelCount replaces it.
    for (const StoredRange& range : kStoredRanges)
        Preferences::SetRange(range.key, range.low, range.high());
    StaticState::Register(&DataStorage::Reset);
    StaticState::ExposeVariable("DataStorage.current_level", current_level);
    StaticState::ExposeVariable("DataStorage.current_vehicle", current_vehicle);
    StaticState::ExposeVariable("DataStorage.count_task", count_task);
    StaticState::ExposeVariable("DataStorage.game_end", game_end);
}
