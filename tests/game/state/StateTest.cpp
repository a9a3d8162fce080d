/*
 * Tests the state that lasts beyond a scene: the stored preferences, the single DataStorage object
 * with its static play state, the SoundManager that applies the stored volumes, and the level
 * count read from the records. Tests that need a scene build it in memory, while those about files
 * write them into a temporary folder. Preferences and the static values are shared by the whole
 * process, so the tests close or reset them as they go, and several depend on values being stored
 * before the component that reads them starts.
 */
#include "engine/audio/Mixer.h"
#include "engine/core/StaticState.h"
#include "engine/io/Preferences.h"
#include "engine/reflect/Binder.h"
#include "game/GameComponents.h"
#include "game/Names.h"
#include "game/state/DataStorage.h"
#include "game/state/LevelRecords.h"
#include "game/state/SoundManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScene.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace {
// The store in memory, empty, for each test.
struct StateFixture
{
    // Members are built before this body and destroyed after the destructor's, so the store is
    // closed once the scene exists and again while it still does. Neither an earlier test's values
    // nor this one's can leak.
    StateFixture() { Preferences::Close(); }
    ~StateFixture() { Preferences::Close(); }
    TestScene t;
};
} // namespace

TEST(DataStorage, TheFirstLaunchStartsAtHalfVolumeAndAChosenVolumeLasts)
{
    {
        StateFixture f;
        // The default volumes are set by the DataStorage component. Until one has been added, an
        // unset volume reads as 0.
        EXPECT_FLOAT_EQ(DataStorage::SoundVolume(), 0) << "0.0 before the store object exists";
        f.t.Add<DataStorage>("Settings");
        EXPECT_FLOAT_EQ(DataStorage::SoundVolume(), 0.5f);
        EXPECT_FLOAT_EQ(DataStorage::MusicVolume(), 0.5f);
        EXPECT_EQ(DataStorage::Level(), 0);
        EXPECT_EQ(DataStorage::Rating(), 0);
        EXPECT_EQ(DataStorage::SteeringSelection(), 0);
    }
    // The fixture above has closed the store, so this begins a new one in which only the music has
    // been chosen.
    Preferences::SetFloat("Music", 0.8f); // chosen with the slider, stored
    // A bare TestScene rather than the fixture, whose constructor would close the store and lose
    // the value just set.
    TestScene relaunch;
    relaunch.Add<DataStorage>("Settings");
    EXPECT_FLOAT_EQ(DataStorage::MusicVolume(), 0.8f) << "kept across a restart";
    // Done by hand because no fixture is there to do it.
    Preferences::Close();
}

TEST(DataStorage, OneStoreObjectSurvivesLoadsAndADuplicateRemovesItself)
{
    StateFixture f;
    DataStorage& first = f.t.Add<DataStorage>("Settings");
    EXPECT_EQ(DataStorage::instance.Get(), &first);
    EXPECT_TRUE(first.Owner().KeptAcrossLoads());
    DataStorage::current_level = 3;
    DataStorage::current_vehicle = 1;
    // The loaded scene brings its own Settings object, as happens when the game returns to a scene
    // that contains one. The component that came first must win.
    f.t.engine.LoadScene("Level", 5,
                         [](Scene& s) { s.CreateObject("Settings").AddComponent<DataStorage>(); });
    // Two steps give the load and the removal of the duplicate time to take effect before the
    // checks.
    f.t.Step();
    f.t.Step();
    EXPECT_TRUE(f.t.log.Contains("Destroy duplicate instance"));
    EXPECT_EQ(DataStorage::instance.Get(), &first);
    EXPECT_EQ(f.t.Scene().FindAllWithTag("Untagged").size(), 1u) << "the duplicate's object is gone";
    EXPECT_EQ(DataStorage::current_level, 3) << "the play state keeps across loads";
    EXPECT_EQ(DataStorage::current_vehicle, 1);
}

TEST(DataStorage, ThePlayStateIsVisibleToScriptsAndEachRunStartsClean)
{
    RegisterGameComponents();
    {
        StateFixture f;
        DataStorage::current_level = 7;
        DataStorage::game_end = true;
        // std::get throws if the value is held as another type, so this checks the type as well as
        // the number. Here C++ writes and the name reads, and the next lines go the other way.
        EXPECT_EQ(std::get<int>(StaticState::Read("DataStorage.current_level")->value), 7);
        EXPECT_TRUE(StaticState::Write("DataStorage.count_task", FieldValue{2}));
        EXPECT_EQ(DataStorage::count_task, 2);
    }
    // The first fixture has ended, so this new scene stands for a second run. Values written both
    // directly and by name must be back at their starting state, and the instance must be empty.
    StateFixture again;
    EXPECT_EQ(DataStorage::current_level, 0);
    EXPECT_EQ(DataStorage::count_task, 0);
    EXPECT_FALSE(DataStorage::game_end);
    EXPECT_FALSE(DataStorage::instance);
}

namespace {
// "EventHandling" with its three sources and seven clips, the sliders, and the
// truck tagged "Player" with its "Audio" child.
struct SoundFixture : StateFixture
{
    // The base has built t before these initialisers run, so they can create their objects in it.
    GameObject& handling = t.Object("EventHandling");
    // The order is the one SoundManager relies on: 0 is the music, 1 the effects and 2 the task
    // sounds.
    std::vector<AudioSource*> sources;
    Slider& music = t.Add<Slider>("MusicSlider");
    Slider& sound = t.Add<Slider>("SoundSlider");
    GameObject& engine_sound = t.Object("Truck").CreateChild("Audio");

    SoundFixture(float stored_sound)
    {
        // Stored before Manager adds the component, which reads the volumes when it starts.
        Preferences::SetFloat("Sound", stored_sound);
        Preferences::SetFloat("Music", 0.7f);
        engine_sound.Parent()->SetTag("Player");
        for (int i = 0; i < 3; ++i)
            sources.push_back(&t.Object("Source" + std::to_string(i)).AddComponent<AudioSource>());
    }

    // Adds the SoundManager and fills its fields by name, as loading a scene does. Call it once
    // the objects are set up, then step the scene so that its start has run. A smaller clip_count
    // leaves out the last clips.
    SoundManager& Manager(int clip_count = 7)
    {
        // The hold lasts until the function returns, so the hooks find the sources, clips and
        // sliders already in place.
        Engine::HookHold hold; // fields before its hooks, as a scene file sets them
        SoundManager& m = handling.AddComponent<SoundManager>();
        FieldList list, clip_list;
        for (AudioSource* s : sources)
            list.push_back({ComponentRef{s}});
        for (int i = 0; i < clip_count; ++i)
            clip_list.push_back(
                {std::shared_ptr<Asset>(std::make_shared<AudioClip>("clip" + std::to_string(i), "", 1.0))});
        m.Class().FindField("audio_source")->set(m, {list});
        m.Class().FindField("clips")->set(m, {clip_list});
        m.Class().FindField("music_slider")->set(m, {ComponentRef{&music}});
        m.Class().FindField("sound_slider")->set(m, {ComponentRef{&sound}});
        return m;
    }
};
} // namespace

TEST(SoundManager, StartUpAppliesTheStoredVolumesAndTheEngineSoundThreshold)
{
    // The pairs close in on the threshold: 0.1 leaves the engine off and 0.2 is already enough to
    // turn it on.
    for (const auto& [stored, engine_on] :
         {std::pair{0.1f, false}, std::pair{0.2f, true}, std::pair{0.9f, true}}) {
        SCOPED_TRACE(stored);
        SoundFixture f(stored);
        f.Manager();
        f.t.Step();
        EXPECT_FLOAT_EQ(f.sources[0]->volume, 0.7f);
        EXPECT_FLOAT_EQ(f.sources[1]->volume, stored);
        EXPECT_FLOAT_EQ(f.sources[2]->volume, stored);
        // The slider has to follow the stored value, or the settings would show a volume other
        // than the one heard.
        EXPECT_FLOAT_EQ(f.music.Value(), 0.7f);
        EXPECT_EQ(f.engine_sound.ActiveSelf(), engine_on);
    }
}

TEST(SoundManager, MutingAndRestoringFollowTheStoredVolumes)
{
    SoundFixture f(0.6f);
    SoundManager& m = f.Manager();
    f.t.Step();
    m.MusicHandling(false);
    EXPECT_EQ(f.sources[0]->volume, 0);
    // Moving the slider here does not store anything by itself, so the change call is made by hand
    // on the next line.
    f.music.SetValue(0.3f);
    m.MusicVolume(); // the slider's change call
    m.MusicHandling(false);
    // Unmuting reads the stored volume. A value remembered from start-up would give 0.7, and one
    // remembered from the muted source would give 0.
    m.MusicHandling(true);
    EXPECT_FLOAT_EQ(f.sources[0]->volume, 0.3f) << "the volume stored by the slider";

    // Muting covers the task source and the engine but leaves source 1 at its volume.
    m.SoundHandling(false);
    EXPECT_EQ(f.sources[2]->volume, 0);
    EXPECT_FLOAT_EQ(f.sources[1]->volume, 0.6f) << "effects stay audible for the end sounds";
    EXPECT_FALSE(f.engine_sound.ActiveSelf());
    // The stored 0.6 lies above the threshold, so the engine comes back on.
    m.SoundHandling(true);
    EXPECT_TRUE(f.engine_sound.ActiveSelf());
}

TEST(SoundManager, TaskSoundsReplaceAndStopAndABadIndexPlaysNothing)
{
    SoundFixture f(0.6f);
    // Five clips take the indices 0 to 4.
    SoundManager& m = f.Manager(5); // a scene short of clips
    f.t.Step();
    m.TaskSound(1);
    EXPECT_EQ(f.sources[2]->clip->Name(), "clip1");
    EXPECT_TRUE(f.sources[2]->IsPlaying());
    m.TaskSound(3);
    EXPECT_EQ(f.sources[2]->clip->Name(), "clip3");
    // A negative index is logged and stops what was playing, without being used to look up a clip.
    m.TaskSound(-1);
    EXPECT_FALSE(f.sources[2]->IsPlaying());
    // Past the end has to be as harmless as below zero, and so does the end sound whose clip is
    // absent: the source stays silent.
    m.TaskSound(9);
    m.LevelComplete(); // clip 6 is missing here
    EXPECT_FALSE(f.sources[2]->IsPlaying());
    EXPECT_TRUE(f.t.log.Contains("Task sound 1"));
    EXPECT_TRUE(f.t.log.Contains("Task sound -1"));
}

TEST(SoundManager, WithNoDrivenVehicleOnlyTheTaskSourceChanges)
{
    SoundFixture f(0.6f);
    // The printing machine's level: the machine, tagged otherwise, sees to its own engine.
    f.engine_sound.Parent()->SetTag("RoadPrintingMachine");
    // Switched off by hand, so an engine sound turned on by mistake would be visible. With a
    // vehicle tagged "Player", the stored 0.6 would turn it on.
    f.engine_sound.SetActive(false);
    SoundManager& m = f.Manager();
    f.t.Step();
    m.SoundHandling(true);
    EXPECT_FALSE(f.engine_sound.ActiveSelf()) << "no engine sound is looked up without a driven vehicle";
    m.SoundHandling(false);
    EXPECT_EQ(f.sources[2]->volume, 0);
}

// The level count is the records': a file that is missing, damaged, too deep or
// holds no level or too many gives none, and says why.
TEST(LevelRecords, CountTheLevelsOfTheAssetsOrSayWhyNot)
{
    // Forty arrays inside one another are valid JSON, so the refusal has to come from the depth
    // and not from the syntax.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    // One record is written here and the loop adds kMaxLevelCount more, which makes exactly one
    // too many.
    std::string many = R"({"levels": [{})";
    for (int i = 1; i < kMaxLevelCount + 1; ++i)
        many += ", {}";
    many += "]}";
    struct Case
    {
        std::optional<std::string> file; // none: no levels.json at all
        std::optional<int> count;
        const char* why;
    };
    // An object in place of the array counts as holding no records. A cut-off file and a file
    // whose top value is an array give the same reason, that it is not a JSON object.
    const Case cases[] = {
        {R"({"levels": [{}, {}, {}], "vehicles": []})", 3, ""},
        {std::nullopt, std::nullopt, "no such file"},
        {"{\"levels\": [", std::nullopt, "not a JSON object"},
        {R"({"levels": )" + deep + "}", std::nullopt, "nested deeper"},
        {R"({"levels": []})", std::nullopt, "1 to 100 records"},
        {R"({"levels": {}})", std::nullopt, "1 to 100 records"},
        {"[1]", std::nullopt, "not a JSON object"},
        {many, std::nullopt, "1 to 100 records"},
    };
    for (const Case& c : cases) {
        // The file with too many levels is long, so the trace shows just its start.
        SCOPED_TRACE(c.file.value_or("(no file)").substr(0, 60));
        TempDir assets;
        if (c.file)
            assets.Write("levels.json", *c.file);
        std::string why;
        EXPECT_EQ(CountLevelRecords(assets.path, why), c.count);
        EXPECT_THAT(why, testing::HasSubstr(c.why));
    }
}

// The stored progress goes as far as the levels the game has: an eleventh level's
// "Level": 10 is progress where there are eleven, and a bad value where there are ten.
TEST(DataStorage, TheStoredProgressReachesTheLastLevelThereIs)
{
    RegisterGameComponents();
    // With eleven levels the last index is 10, so the stored 10 is read. With ten it is 9, so the
    // same file reads as 0 and logs an error. The pair with ten comes last because it leaves the
    // count at the shipped value.
    for (const auto& [count, read] : {std::pair{11, 10}, std::pair{10, 0}}) {
        SCOPED_TRACE(count);
        // Set before the file is opened, because the range a stored level is held to follows from
        // this count.
        DataStorage::SetLevelCount(count);
        TempDir data;
        data.Write("preferences.json", R"({"Level": 10})");
        LogCapture log;
        Preferences::Open(data.path);
        EXPECT_EQ(DataStorage::Level(), read);
        EXPECT_EQ(DataStorage::LastLevel(), count - 1);
        EXPECT_EQ(log.Errors().size(), read == 10 ? 0u : 1u);
        Preferences::Close();
    }
    EXPECT_EQ(DataStorage::LevelCount(), 10) << "the shipped count again, for the tests after";
}

// A stored number outside what its key can mean is a bad value, as one of the
// wrong type is: one warning naming the file and the key, the key's default, the
// file kept aside once and saved again without it.
TEST(DataStorage, AStoredValueOutsideWhatItsKeyCanMeanReadsAsItsDefault)
{
    RegisterGameComponents(); // the keys' ranges come with the game's components
    // The stored text goes into the file as it stands, and read is what the getter must return for
    // it, the default of 0 where the value is bad.
    struct Case
    {
        const char* key;
        const char* stored;
        float read;
        bool bad;
    };
    // The values sit on both sides of the limits: Level ends at 9, SteeringInput at 2, and the
    // music volume at 1. A bad volume reads as 0 and not as one half, since no DataStorage object
    // exists here to set its first-launch value.
    const Case cases[] = {
        {"Level", "-1", 0, true},         {"Level", "50", 0, true},        {"Level", "9", 9, false},
        {"Level", "0", 0, false},         {"SteeringInput", "7", 0, true}, {"SteeringInput", "-1", 0, true},
        {"SteeringInput", "2", 2, false}, {"Sound", "-5", 0, true},        {"Sound", "0.3", 0.3f, false},
        {"Music", "1.5", 0, true},        {"Music", "1", 1, false},        {"Rate_Us", "2", 0, true},
    };
    // Reads each key through the getter the game uses, turned into a float so that one comparison
    // serves them all.
    const std::map<std::string, std::function<float()>> read = {
        {"Level", [] { return static_cast<float>(DataStorage::Level()); }},
        {"SteeringInput", [] { return static_cast<float>(DataStorage::SteeringSelection()); }},
        {"Sound", [] { return DataStorage::SoundVolume(); }},
        {"Music", [] { return DataStorage::MusicVolume(); }},
        {"Rate_Us", [] { return static_cast<float>(DataStorage::Rating()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.stored);
        TempDir data;
        // For the first case this gives {"Keep": 3, "Level": -1}. The extra key shows that one bad
        // value does not cost the others.
        data.Write("preferences.json", std::string(R"({"Keep": 3, ")") + c.key + "\": " + c.stored + "}");
        LogCapture log;
        Preferences::Open(data.path);
        EXPECT_FLOAT_EQ(read.at(c.key)(), c.read);
        // The number of errors is checked after this second read, so a warning repeated for it
        // would fail the test.
        EXPECT_FLOAT_EQ(read.at(c.key)(), c.read) << "and again, with no second warning";
        if (c.bad) {
            // The message is indexed next, so the test has to stop here if there is none.
            ASSERT_EQ(log.Errors().size(), 1u);
            EXPECT_THAT(log.Errors()[0],
                        testing::HasSubstr("preferences.json: \"" + std::string(c.key) + "\" holds " +
                                           c.stored + ", outside what it can mean"));
        } else {
            EXPECT_TRUE(log.Errors().empty());
        }
        // Each comparison adds 0 or 1, so this counts the files set aside. One is expected for a
        // bad value and none otherwise.
        size_t kept = 0;
        for (const auto& entry : std::filesystem::directory_iterator(data.path))
            kept += entry.path().filename().string().starts_with("preferences.json.bad-");
        EXPECT_EQ(kept, c.bad ? 1u : 0u);
        // Opening the same folder again shows what was saved: the bad key is gone, a good one is
        // still there, and Keep holds its 3.
        Preferences::Open(data.path); // the next start is clean
        EXPECT_EQ(Preferences::HasKey(c.key), !c.bad);
        EXPECT_EQ(Preferences::GetInt("Keep"), 3);
        Preferences::Close();
    }
}
