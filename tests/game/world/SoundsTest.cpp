/*
 * Plays whole levels and checks what would be heard, both on the AudioSource components and in the
 * event log of the recording mixer. A test builds a session, works the pedals, the sliders or an
 * object's place, lets game time run, and then reads the results. The log is kept in order, so how
 * the loops sound now is found by replaying it from the start: a loop event opens a voice, a set
 * event changes it and a stop event ends it.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/core/ClassInfo.h"
#include "engine/physics/NavigationAgent.h"
#include "engine/physics/VehicleController.h"
#include "engine/ui/Slider.h"
#include "game/level/GameManager.h"
#include "game/world/VehicleControl.h"
#include "tests/support/LevelSession.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

constexpr const char* kTruckEngine = "/Vehicles/RepairTruck/Audio";

const std::deque<RecordingMixer::Event>& Events()
{
    // The cast is to a reference, so a current mixer of another class throws std::bad_cast here
    // instead of passing for an empty log.
    return dynamic_cast<RecordingMixer&>(Mixer::Current()).Events();
}

// Each looping voice the mixer was told of, with how it sounds now: its clip and
// its last settings, unless it was stopped.
std::map<int, RecordingMixer::Event> SoundingLoops()
{
    std::map<int, RecordingMixer::Event> loops;
    for (const RecordingMixer::Event& e : Events()) {
        // Later events win. A set for a voice not in the map, such as one already stopped, is
        // passed over: without the count test, operator[] would add an entry with no clip. So loop
        // 7, set 7, stop 7 leaves nothing behind.
        if (e.what == "loop")
            loops[e.voice] = e;
        else if (e.what == "set" && loops.count(e.voice))
            loops[e.voice].settings = e.settings;
        else if (e.what == "stop")
            loops.erase(e.voice);
    }
    return loops;
}

struct Sounds : LevelSession
{
    explicit Sounds(int level = 0) : LevelSession(level) {}
    VehicleControl& Bridge() { return Get<VehicleControl>("/EventHandling"); }
    // The controller's speed is signed; the magnitude lets the same thresholds serve forwards and
    // in reverse.
    float Speed() { return std::abs(Get<VehicleController>("/Vehicles/RepairTruck").Speed()); }
};

} // namespace

TEST(Sounds, TheEngineRisesWithSpeedPullsLouderAndCoastsQuieter)
{
    Sounds s;
    AudioSource& engine = s.Get<AudioSource>(kTruckEngine);
    s.Run(1);
    // The yardsticks for the rest of the test, read once the truck has stood for a second.
    const float idle_pitch = engine.pitch, idle_volume = engine.volume;
    EXPECT_NEAR(idle_pitch, 1, 0.02f) << "standing, it idles";
    s.Bridge().VelocityInput(1);
    // Two samples under the same throttle, at 1.5 s and 3 s, so the difference in pitch between
    // them comes from the speed.
    s.Run(1.5f);
    const float pulling_slow = engine.pitch;
    s.Run(1.5f);
    const float pulling_fast = engine.pitch, pulling_volume = engine.volume;
    ASSERT_GT(s.Speed(), 15) << "the truck got going";
    EXPECT_GT(pulling_slow, idle_pitch + 0.1f);
    EXPECT_GT(pulling_fast, pulling_slow) << "the pitch rises with the speed";
    EXPECT_GT(pulling_volume, idle_volume * 1.5f) << "pulling is louder";
    s.Bridge().VelocityInput(0);
    // One second is short enough that the truck still rolls: the volume is already below idle
    // while the pitch lies between idle and its peak.
    s.Run(1);
    EXPECT_LT(engine.volume, idle_volume) << "coasting is quieter";
    EXPECT_LT(engine.pitch, pulling_fast) << "and falls with the speed";
    EXPECT_GT(engine.pitch, idle_pitch);
    // What the mixer heard: the engine's voice set higher as it went.
    float highest = 0;
    for (const RecordingMixer::Event& e : Events())
        if (e.clip == "engine_truck")
            highest = std::max(highest, e.settings.pitch);
    EXPECT_NEAR(highest, pulling_fast, 0.02f);
}

TEST(Sounds, TheBeeperSoundsOnlyInReverseWhileMoving)
{
    struct Case
    {
        bool reverse, accelerate, beeps;
    };
    // Each silent case lacks one of the two conditions, so a beeper tied to the gear alone or to
    // the motion alone fails.
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message()
                     << (c.reverse ? "R" : "D") << (c.accelerate ? ", moving" : ", standing"));
        Sounds s;
        s.Get<Slider>("/Canvas/VehicleControls/Drive/Gear").SetValue(c.reverse ? -1.0f : 1.0f);
        // A frame for the lever to be taken before the accelerator is pressed, because the
        // throttle's direction is settled when VelocityInput is called.
        s.Frame();
        s.Bridge().VelocityInput(c.accelerate ? 1 : 0);
        s.Run(1.5f);
        // Makes sure the truck is in the state the case names before the beeper is judged by it.
        EXPECT_EQ(s.Speed() > 2, c.accelerate);
        AudioSource& beeper = s.Get<AudioSource>("/Vehicles/RepairTruck/Sounds/Beeper");
        EXPECT_EQ(beeper.IsPlaying(), c.beeps);
        bool heard = false;
        // A loop turned down to 0 stays in the map, so finding the clip is not enough; its volume
        // counts too.
        for (const auto& [voice, e] : SoundingLoops())
            heard |= e.clip == "reverse_beeper" && e.settings.volume > 0;
        EXPECT_EQ(heard, c.beeps) << "as the mixer has it";
        if (c.beeps) {
            s.Bridge().VelocityInput(0);
            s.Bridge().BrakeInput(1);
            s.Run(3);
            EXPECT_FALSE(beeper.IsPlaying()) << "standing again, it stops";
        }
    }
}

TEST(Sounds, TrafficIsLouderNearTheCameraAndPannedToItsSide)
{
    Sounds s;
    s.Run(0.5f);
    ASSERT_TRUE(AudioListener::Current());
    GameObject& camera = AudioListener::Current()->Owner();
    ASSERT_EQ(&camera, &s.At("/Camera")) << "the camera listens";
    GameObject& car = s.At("/Levels/Level0/Traffic/Car0");
    // Otherwise the agent could drive the car away from the places set below.
    car.GetComponent<NavigationAgent>()->Stop();
    AudioSource& engine = s.Get<AudioSource>("/Levels/Level0/Traffic/Car0/Audio");
    struct Case
    {
        float right, ahead; // m from the camera
    };
    std::vector<float> volumes, pans;
    // The distances grow from case to case, about 7, 28, 58 and 120 m, while the side changes, so
    // volume and pan are tested apart.
    for (const Case c : {Case{-4, 6}, Case{12, 25}, Case{-30, 50}, Case{0, 120}}) {
        // Read anew for each case, since frames have run since the last one and the camera may
        // have moved.
        const Transform& eye = camera.Transform();
        car.Transform().SetPosition(eye.Position() + eye.Right() * c.right + eye.Forward() * c.ahead);
        s.Run(0.3f);
        volumes.push_back(engine.Heard().volume);
        pans.push_back(engine.Heard().pan);
    }
    EXPECT_GT(volumes[0], volumes[1]);
    EXPECT_GT(volumes[1], volumes[2]);
    EXPECT_EQ(volumes[3], 0) << "past its far distance it is not heard";
    EXPECT_LT(pans[0], -0.3f) << "on the left";
    EXPECT_GT(pans[1], 0.3f) << "on the right";
    EXPECT_LT(pans[2], -0.3f);
    EXPECT_GT(volumes[0], 0.5f * engine.volume) << "near, at nearly its own volume";
}

// At the level's end and at the time-out the music dips to nothing under the end's
// jingle, and every loop (engines, traffic, the ambience, the beeper) falls silent;
// the jingle alone sounds on.
TEST(Sounds, TheEndAndTheTimeOutLeaveOnlyTheirJingle)
{
    struct Case
    {
        const char* how;
        int end; // GameEnd's index; -1 the time-out
        const char* jingle;
    };
    for (const Case c : {Case{"complete", 4, "level_complete"}, Case{"failed", 3, "level_failed"},
                         Case{"time-out", -1, ""}}) {
        SCOPED_TRACE(c.how);
        Sounds s;
        s.Bridge().VelocityInput(1);
        s.Run(2);
        // The clips audible in play, so that the silence checked later is known to be a change.
        std::set<std::string> before;
        for (const auto& [voice, e] : SoundingLoops())
            if (e.settings.volume > 0)
                before.insert(e.clip);
        for (const char* clip : {"music_level", "ambience_town", "engine_truck", "engine_car"})
            EXPECT_TRUE(before.count(clip)) << clip << " sounds during play";
        GameManager& manager = s.Get<GameManager>("/EventHandling");
        // A mark in the log: events from this index on belong to the ending, those before it to
        // play.
        const size_t from = Events().size();
        if (c.end < 0)
            manager.RewardedPanel();
        else
            manager.GameEnd(c.end);
        s.Run(2);
        // A loop may have been stopped, and so be gone from the map, or still be running at volume
        // 0; both pass as silence.
        for (const auto& [voice, e] : SoundingLoops())
            EXPECT_EQ(e.settings.volume, 0) << e.clip << " still sounds";
        std::vector<std::string> started;
        // No volume is negative, so if the music is not set at all before the jingle, the check
        // below fails.
        float music_at_jingle = -1;
        for (size_t i = from; i < Events().size(); ++i) {
            const RecordingMixer::Event& e = Events()[i];
            if (e.what == "play" || e.what == "loop")
                started.push_back(e.clip);
            // The value freezes once a clip has started. With sets to 0.3 and 0, then the jingle,
            // then a set to 0.2, the result is 0.
            if (e.clip == "music_level" && e.what == "set" && started.empty())
                music_at_jingle = e.settings.volume;
        }
        // The whole list is compared, so a second jingle or a loop started again after the end
        // fails too.
        EXPECT_EQ(started, *c.jingle ? std::vector<std::string>{c.jingle} : std::vector<std::string>{});
        EXPECT_EQ(music_at_jingle, 0) << "the music is down as the jingle starts";
    }
}

TEST(Sounds, TheExcavatorsHydraulicsRunWhileItsArmMoves)
{
    Sounds s(3);
    s.Run(0.5f);
    AudioSource& boom = s.Get<AudioSource>("/Vehicles/Excavator/Sounds/Boom");
    EXPECT_FALSE(boom.IsPlaying()) << "the arm at rest";
    // The slider gives the boom a place to go to, and it takes time to get there: it is still
    // moving after 0.4 s and at rest 6 s later.
    s.Get<Slider>("/Canvas/ExcavatorControls/LoadArm/Slider").SetValue(80);
    s.Run(0.4f);
    EXPECT_TRUE(boom.IsPlaying()) << "the boom comes down";
    EXPECT_GT(boom.volume, 0.1f);
    s.Run(6);
    EXPECT_FALSE(boom.IsPlaying()) << "and rests";
}

TEST(Sounds, TheRoadSawSoundsWhileItRunsAndNotAfter)
{
    Sounds s;
    AudioSource& saw = s.Get<AudioSource>("/Levels/Level0/RoadSaw/Saw/SawSound");
    s.Run(2);
    EXPECT_FALSE(saw.IsPlaying()) << "the saw waits for the truck";
    // Parked at the site, 28 m down the street from it.
    s.At("/Vehicles/RepairTruck")
        .Transform()
        .SetPosition(s.At("/Levels/Level0/Parking0").Transform().Position() + glm::vec3(0, 0.9f, 0));
    // The two waits bracket the run: the saw is at work 1.5 s after the truck arrives and done by
    // 7.5 s.
    s.Run(1.5f);
    EXPECT_TRUE(saw.IsPlaying()) << "it runs along its slab";
    EXPECT_GT(saw.Heard().volume, 0.05f) << "heard from the truck's camera";
    s.Run(6);
    EXPECT_FALSE(saw.IsPlaying()) << "its run is over";
}
