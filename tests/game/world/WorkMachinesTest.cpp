/*
 * Drives the level scene without a window and checks how the vehicles, triggers and traffic
 * respond. Each test builds its own session, acts on it by calling components, pressing UI points
 * or placing tagged boxes inside triggers, then steps frames and reads the scene back by object
 * path. Game time passes only as frames are stepped, at a sixtieth of a second each by default, so
 * waits in seconds are really frame counts. DataStorage holds static state that the tests read and
 * write directly, such as the current task and vehicle, so what a test expects of it depends on
 * the steps before. After a box is placed or moved, frames must run before the effect of its
 * trigger can be checked.
 */
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Preferences.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/NavigationAgent.h"
#include "engine/reflect/Binder.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiRect.h"
#include "game/Names.h"
#include "game/level/GameManager.h"
#include "game/state/DataStorage.h"
#include "game/tasks/Task.h"
#include "game/world/ConstructRoad.h"
#include "tests/support/LevelSession.h"

#include <gtest/gtest.h>

// The road printing machine, the hopper's trigger, traffic stops and the
// excavator's arm, on the shipped level scene.

namespace {

constexpr const char* kMachine = "/Vehicles/RoadPrintingMachine";
// The shipped records (assets/levels.json): level 5 is the machine's own, and the
// vehicles are listed truck, excavator, machine.
constexpr int kRoadPrintingLevel = 4;
constexpr int kExcavator = 1;
constexpr int kRoadPrintingMachine = 2;
constexpr const char* kStartControl = "/Canvas/ConstructRoadControls/StartControl";
constexpr const char* kMoveControl = "/Canvas/ConstructRoadControls/MoveControl";

// A session with shortcuts to the printing machine. The accessors look their object up by path on
// each call and throw EngineError if it is missing, so a renamed scene object ends the test with
// that path in the message. Position and Offset return copies, which lets a test keep one as a
// "before" value while the machine moves on.
struct Machine : LevelSession
{
    explicit Machine(int level = 4) : LevelSession(level) {}

    ConstructRoad& Road() { return Get<ConstructRoad>(kMachine); }
    GameManager& Manager() { return Get<GameManager>("/EventHandling"); }
    glm::vec3 Position() { return At(kMachine).Transform().Position(); }
    const LineRenderer& Trail() { return Get<LineRenderer>("/RoadTrail(Clone)"); }
    glm::vec2 Offset()
    {
        return Get<MeshRenderer>(std::string(kMachine) + "/Belt").OwnMaterial().main_texture_offset;
    }

    // Start it and wait until the move control shows.
    void Ready()
    {
        // 3.5 seconds is 210 frames; the one extra frame lets the control appear when the wait
        // ends right on the limit. The machine has not moved or laid a point by then, which the
        // tests counting points from zero rely on.
        Road().StartAnim();
        Run(3.5f);
        Frame();
    }
};

// A box of the given tag, made beside the level (or `at` a place) and enlisted at once.
GameObject& Probe(LevelSession& level, const std::string& name, const std::string& tag, glm::vec3 at)
{
    // The object has no parent, so it is found as "/" plus its name. Tag and place are set before
    // the collider is added, so the box never exists untagged or at the origin, where it could
    // touch something else. The scene owns the object; callers only borrow the reference.
    GameObject& o = level.Scene().CreateObject(name);
    o.SetTag(tag);
    o.Transform().SetPosition(at);
    o.AddComponent<BoxCollider>().size = glm::vec3(0.6f);
    return o;
}

// How far an angle in degrees is from 0 either way round.
float FromZero(float degrees)
{
    // The inner fmod keeps the sign of its input, so a full turn is added and the remainder taken
    // again to land in 0 to 360. For -10: -10, then 350, then min(350, 10) gives 10; 370 also
    // gives 10.
    const float a = std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f);
    return std::min(a, 360.0f - a);
}

// The world position at the moment of the call, so a box placed here lands in the hopper's trigger
// wherever the machine stands.
glm::vec3 Coaster(LevelSession& level)
{
    return level.At(std::string(kMachine) + "/Hopper/Coaster").Transform().Position();
}

} // namespace

TEST(ConstructRoad, TheMoveControlShowsThreeAndAHalfSecondsAfterTheStartWhateverTheClip)
{
    Machine m;
    EXPECT_TRUE(m.Active(kStartControl));
    EXPECT_TRUE(m.Active(std::string(kMachine) + "/Hopper/Load"));
    m.Road().StartAnim();
    EXPECT_TRUE(m.Get<Animation>(kMachine).IsPlaying("Take 001"));
    EXPECT_FALSE(m.Active(kStartControl));
    EXPECT_FALSE(m.Active(std::string(kMachine) + "/Hopper/Load"));
    EXPECT_TRUE(m.Active("/Canvas/ConstructRoadControls/WarmUp")) << "something to watch meanwhile";
    const GameObject& track = m.At("/Canvas/ConstructRoadControls/WarmUp/Track");
    const GameObject& bar = m.At("/Canvas/ConstructRoadControls/WarmUp/Track/Bar");
    // Half of the 3.5 second wait, so the bar should fill half of its track.
    m.Run(1.75f);
    EXPECT_NEAR(UiRect::Of(bar).size.x / UiRect::Of(track).size.x, 0.5f, 0.02f) << "half way, drawn so";
    EXPECT_EQ(UiRect::Of(bar).min.x, UiRect::Of(track).min.x) << "from the left";
    m.Run(1.35f); // the clip is over
    EXPECT_FALSE(m.Get<Animation>(kMachine).IsPlaying());
    EXPECT_FALSE(m.Active(kMoveControl));
    // 1.75 + 1.35 + 0.4 makes 3.5 seconds, or 105 + 81 + 24 = 210 frames. The clip had already
    // ended at 3.1 seconds with the control still hidden, which shows that the wait does not hang
    // on the clip.
    m.Run(0.4f);
    m.Frame();
    EXPECT_TRUE(m.Active(kMoveControl));
    EXPECT_FALSE(m.Active("/Canvas/ConstructRoadControls/WarmUp"));
}

TEST(ConstructRoad, OneSecondHeldFromRestGoesTwoMetresAheadAndLaysElevenPoints)
{
    Machine m;
    m.Ready();
    const glm::vec3 from = m.Position();
    const glm::vec3 ahead = m.At(kMachine).Transform().Forward();
    GameObject& target = m.At(std::string(kMachine) + "/target");
    // A copy, taken before the move, while `target` stays a reference that travels with the
    // machine. The first point can thus be compared with where the target was and the last with
    // where it is now.
    const glm::vec3 laid_from = target.Transform().Position();
    m.Road().MoveForward(true);
    m.Run(1.0f);
    m.Road().MoveForward(false);
    // The dot product measures progress along the old forward direction and the length below
    // measures the whole path; both being 2 leaves no room for sideways drift. One frame at 2
    // metres a second is about 0.033 metres, so the tolerance allows one frame more or less.
    EXPECT_NEAR(glm::dot(m.Position() - from, ahead), 2.0f, 0.04f);
    EXPECT_NEAR(glm::length(m.Position() - from), 2.0f, 0.04f) << "straight ahead";
    // One at the press, one a tenth of a second after it while held.
    EXPECT_EQ(m.Trail().PointCount(), 11);
    EXPECT_EQ(m.Trail().points.Values().front(), laid_from);
    EXPECT_EQ(m.Trail().points.Values().back(), target.Transform().Position());
}

TEST(ConstructRoad, ReleaseStopsAtOnceAndThePressAfterGoesOnWithTheSameTrail)
{
    Machine m;
    m.Ready();
    m.Road().MoveForward(true);
    m.Run(0.5f);
    m.Road().MoveForward(false);
    // Taken straight after the release with no frame between, so the exact comparisons below fail
    // if even one more frame of movement slips through.
    const glm::vec3 stopped = m.Position();
    const glm::vec2 offset = m.Offset();
    const int points = m.Trail().PointCount();
    m.Run(1.0f);
    EXPECT_EQ(m.Position(), stopped);
    EXPECT_EQ(m.Offset(), offset);
    EXPECT_EQ(m.Trail().PointCount(), points);
    m.Road().MoveForward(true);
    EXPECT_EQ(m.Trail().PointCount(), points + 1) << "a point at the press, on the same line";
    m.Frame();
    // Worked out from the time since the start, not added up while moving.
    EXPECT_NEAR(m.Offset().y, Time::GameTime() * 0.5f, 1e-4f);
    // The second spent standing still counts too: 1.0 * 0.5 gives a jump of about 0.5 in a single
    // frame. An offset added up only while moving would have grown by less than 0.01.
    EXPECT_GT(m.Offset().y - offset.y, 0.45f);
}

TEST(ConstructRoad, NothingMovesWhilePausedOrAfterTheLevelHasEnded)
{
    Machine m;
    m.Ready();
    // The press is held through the whole loop, so each `undo` has to bring the game back before
    // the next case, or that case would start from a machine already stopped.
    m.Road().MoveForward(true);
    m.Run(0.3f);
    struct Case
    {
        const char* name;
        std::function<void()> stop, undo;
        bool points_pile_up; // still laid, at the standing machine
    };
    const Case cases[] = {
        {"paused", [&] { m.Manager().ControlsHandling("Pause"); },
         [&] { m.Manager().ControlsHandling("Resume"); }, false},
        {"level over", [] { DataStorage::game_end = true; }, [] { DataStorage::game_end = false; }, true},
        {"video offer open", [&] { m.Manager().RewardedPanel(); }, [&] { m.Manager().VideoComplete(); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.stop();
        // One frame for the stop to take hold before the reference values are read.
        m.Frame();
        const glm::vec3 at = m.Position();
        const glm::vec2 offset = m.Offset();
        const int points = m.Trail().PointCount();
        m.Run(1.0f);
        EXPECT_EQ(m.Position(), at);
        EXPECT_EQ(m.Offset(), offset);
        if (c.points_pile_up) {
            // A second lays about ten points; nine allows for one falling just outside the window.
            // The first new point equalling the last shows that they were laid on one spot.
            EXPECT_GE(m.Trail().PointCount(), points + 9);
            EXPECT_EQ(m.Trail().points.Values().back(), m.Trail().points[static_cast<size_t>(points)]);
        } else {
            EXPECT_EQ(m.Trail().PointCount(), points);
        }
        c.undo();
        m.Frame();
    }
}

TEST(ConstructRoad, TwoPressesOnThePrintControlMoveItAtOneRateUntilTheLastLetsGo)
{
    Machine m;
    m.Ready();
    const glm::vec2 print = UiRect::Of(m.At(std::string(kMoveControl) + "/Print")).Centre();
    const glm::vec3 from = m.Position();
    UiPointer::Down(print, 1);  // a finger
    UiPointer::Down(print, -7); // and the key that stands in for one
    m.Run(1.0f);
    EXPECT_EQ(m.Trail().PointCount(), 11) << "a point a tenth of a second, not two";
    UiPointer::Up(print, 1);
    m.Run(0.5f);
    // 1.0 + 0.5 seconds at 2 metres a second is 3 metres. Had the first release stopped the
    // machine, it would have stayed near 2; had two presses doubled the speed, it would be well
    // past 3.
    EXPECT_NEAR(glm::length(m.Position() - from), 3.0f, 0.05f) << "still held by the key";
    UiPointer::Up(print, -7);
    const glm::vec3 stopped = m.Position();
    m.Run(0.5f);
    EXPECT_EQ(m.Position(), stopped);

    // The same from the code: a second start while it moves lays no second trail.
    const int points = m.Trail().PointCount();
    m.Road().MoveForward(true);
    m.Road().MoveForward(true);
    m.Run(1.0f);
    m.Road().MoveForward(false);
    // One point at the press and ten in the second after it. If the second call had begun laying
    // on its own as well, about twice as many would be added.
    EXPECT_EQ(m.Trail().PointCount(), points + 11);
}

TEST(ConstructRoad, APressWhilePausedFallsOnThePausePanelNotOnThePrintControl)
{
    Machine m;
    m.Ready();
    const glm::vec2 print = UiRect::Of(m.At(std::string(kMoveControl) + "/Print")).Centre();
    const glm::vec3 from = m.Position();
    m.Manager().ControlsHandling("Pause");
    // The pointer goes down while the pause panel is in front, and the control does not pick the
    // press up later when the panel closes. A new Down is needed, as the second half shows.
    UiPointer::Down(print, 1); // held through the pause and after it
    m.Run(0.5f);
    m.Manager().ControlsHandling("Resume");
    m.Run(0.5f);
    UiPointer::Up(print, 1);
    EXPECT_EQ(m.Position(), from) << "the press never reached it";
    EXPECT_EQ(m.Trail().PointCount(), 0);
    UiPointer::Down(print, 1);
    m.Run(0.5f);
    UiPointer::Up(print, 1);
    EXPECT_NEAR(glm::length(m.Position() - from), 1.0f, 0.05f) << "pressed once the game goes on";
}

TEST(ConstructRoad, LevelFourLaysItsOwnMaterialOtherLevelsKeepTheirs)
{
    // Each pass builds a new session, and the materials are read without starting the machine, so
    // they must already be chosen by the time the level has started.
    for (int level : {4, 3}) {
        SCOPED_TRACE(level);
        Machine m(level);
        const auto& screed = m.Get<MeshRenderer>(std::string(kMachine) + "/Screed").materials.front()->Name();
        const std::string trail = m.Trail().material->Name();
        EXPECT_EQ(screed, level == 4 ? "printed_road_red" : "asphalt");
        EXPECT_EQ(trail, level == 4 ? "printed_road_red" : "printed_road");
    }
}

TEST(CoasterTrigger, BricksArrivingTogetherHandOverOnceThreeSecondsLater)
{
    LevelSession level(3);
    const std::string hopper_load = std::string(kMachine) + "/Hopper/Load";
    EXPECT_FALSE(level.Active(hopper_load)) << "empty until the excavator brings its load";
    DataStorage::count_task = 0;
    level.Get<Task>("/Levels/Level3/Task0").StartTask(); // the excavator task is under way
    level.Frame();
    // The boxes are 0.6 wide and set 0.3 apart, so they overlap and reach the hopper in the same
    // frame. Only one may count.
    for (int k = 0; k < 3; ++k)
        Probe(level, "Load" + std::to_string(k), "Bricks", Coaster(level) + glm::vec3(0.3f * k, 0, 0));
    level.Frame();
    level.Frame();
    EXPECT_FALSE(level.Active("/Canvas/ExcavatorControls/DeliverArm"));
    EXPECT_FALSE(level.Active("/Load0")) << "the load that counted is tipped in";
    EXPECT_TRUE(level.Active(hopper_load));
    EXPECT_TRUE(level.Active("/Load1"));
    auto& swing = level.Get<Slider>("/Canvas/ExcavatorControls/DeliverArm/Slider");
    EXPECT_FLOAT_EQ(swing.Value(), 350);
    // With the two frames above, at most about 2.93 seconds have passed since the load arrived,
    // just short of three. The next 0.2 carries it past.
    level.Run(2.9f);
    EXPECT_EQ(DataStorage::count_task, 0) << "not yet";
    level.Run(0.2f);
    EXPECT_EQ(DataStorage::count_task, 1) << "the excavator task completed once";
    EXPECT_FLOAT_EQ(swing.Value(), 280);
    EXPECT_EQ(DataStorage::current_vehicle, kRoadPrintingMachine);
    EXPECT_TRUE(level.Active(kStartControl));
    EXPECT_TRUE(level.Active("/Levels/Level3/Finish")) << "the next station's marker";
    // Long enough for a wait started by either of the other bricks to run out as well, which would
    // raise the count to 2.
    level.Run(5);
    EXPECT_EQ(DataStorage::count_task, 1);

    // A later load only writes its tag.
    swing.SetValue(300);
    const size_t lines = level.Lines().size();
    Probe(level, "Late", "Bricks", Coaster(level));
    level.Run(4);
    EXPECT_EQ(level.Lines().size(), lines + 1);
    EXPECT_EQ(level.Lines().back(), "Bricks");
    EXPECT_FLOAT_EQ(swing.Value(), 300);
}

TEST(CoasterTrigger, ALoadBeforeTheExcavatorTaskStaysInTheBucketAndCountsOnceTheTaskRuns)
{
    LevelSession level(7);
    level.Frame();
    GameObject& bucket_load = Probe(level, "BucketLoad", "Bricks", Coaster(level)); // filled before parking
    auto& swing = level.Get<Slider>("/Canvas/ExcavatorControls/DeliverArm/Slider");
    const float swung = swing.Value();
    // Longer than the three second wait, so a hand-over wrongly begun by this load would have
    // happened by now.
    level.Run(4);
    EXPECT_TRUE(bucket_load.ActiveSelf()) << "not tipped in";
    EXPECT_FALSE(level.Active(std::string(kMachine) + "/Hopper/Load"));
    EXPECT_FLOAT_EQ(swing.Value(), swung);
    EXPECT_EQ(DataStorage::current_vehicle, kExcavator) << "no hand-over";

    level.Get<Task>("/Levels/Level7/Task0").StartTask(); // parked: the task runs
    // Far below the level, outside the trigger. Frames run both after leaving and after coming
    // back, so that the exit and the new entry are each noticed; without the first pair the box
    // would seem never to have left.
    bucket_load.Transform().SetPosition({0, -50, 0});    // swung out
    level.Frame();
    level.Frame();
    bucket_load.Transform().SetPosition(Coaster(level)); // and back over the hopper
    level.Frame();
    level.Frame();
    EXPECT_FALSE(bucket_load.ActiveSelf());
    EXPECT_TRUE(level.Active(std::string(kMachine) + "/Hopper/Load"));
    level.Run(3.2f);
    EXPECT_EQ(DataStorage::count_task, 1);
    EXPECT_TRUE(level.Active("/Levels/Level7/Finish")) << "the finish gate shows: the level goes on";
}

TEST(LevelProps, OnlyTheExcavatorsLevelsHaveAPileOfLooseBricksAndItWaitsInTheBay)
{
    for (const int number : {3, 4, 7}) {
        SCOPED_TRACE(number);
        LevelSession level(number);
        level.Frame();
        std::vector<GameObject*> loose;
        // Counts only bricks that are active in the scene and carry a box, so hidden ones and
        // those that are mere looks do not pass for a loose pile.
        level.Scene().ForEachObject([&](GameObject& o) {
            if (o.ActiveInHierarchy() && o.Tag() == kTagBricks && o.GetComponent<BoxCollider>())
                loose.push_back(&o);
        });
        if (number == kRoadPrintingLevel) {
            EXPECT_TRUE(loose.empty()) << "the machine brings no pile to its own level";
            continue;
        }
        ASSERT_EQ(loose.size(), 12u);
        const std::string layout = "/Levels/Level" + std::to_string(number);
        const glm::vec3 bay = level.At(layout + "/Parking0").Transform().Position();
        for (const GameObject* brick : loose) {
            EXPECT_EQ(brick->Parent(), &level.At(layout + "/Bricks"));
            EXPECT_LT(glm::length(brick->Transform().Position() - bay), 6.0f) << brick->Path();
        }
    }
}

TEST(CoasterTrigger, EveryFinishStartsTheCurrentStationAndAMissingOneIsNamed)
{
    LevelSession level(3);
    level.Frame();
    // The trigger picks the station by this number, so 1 means Task1, and the 5 set further down
    // names a station the level lacks.
    DataStorage::count_task = 1; // the printing machine's station, Task1, is the current one
    GameObject& finish = Probe(level, "FinishProbe", "Finish", {0, -50, 0});
    GameObject& move = level.At(kMoveControl);
    for (int entry = 1; entry <= 2; ++entry) {
        SCOPED_TRACE(entry);
        // Switched on by hand before each entry so that the station putting it away can be seen
        // the second time too.
        move.SetActive(true);
        finish.Transform().SetPosition(Coaster(level));
        level.Frame();
        level.Frame();
        EXPECT_FALSE(move.ActiveSelf()) << "the construct-road station started and put its control away";
        EXPECT_TRUE(level.Active("/Canvas/Dialogues/LevelComplete"));
        finish.Transform().SetPosition({0, -50, 0});
        level.Frame();
        level.Frame();
    }
    LogCapture warnings;
    DataStorage::count_task = 5;
    finish.Transform().SetPosition(Coaster(level));
    level.Frame();
    level.Frame();
    EXPECT_TRUE(warnings.HasErrorContaining("no station Task5"));
}

TEST(TrafficStop, APlayerBodyAheadHaltsTheCarUntilTheFirstBodyLeaves)
{
    LevelSession level(3);
    level.Frame();
    GameObject& car = level.At("/Levels/Level3/Traffic/Car0");
    const auto& agent = *car.GetComponent<NavigationAgent>();
    const glm::vec3 stop_zone = level.At("/Levels/Level3/Traffic/Car0/StopZone").Transform().Position();
    GameObject& other = Probe(level, "OtherCar", "Untagged", stop_zone);
    level.Run(0.2f);
    EXPECT_FALSE(agent.IsStopped()) << "only the player's body counts";
    other.SetActive(false);

    // Read again because the car has been driving since `stop_zone` was taken and its zone moved
    // along with it.
    const glm::vec3 ahead = level.At("/Levels/Level3/Traffic/Car0/StopZone").Transform().Position();
    GameObject& front = Probe(level, "Front", "PlayerBody", ahead);
    GameObject& back = Probe(level, "Back", "PlayerBody", ahead + car.Transform().Forward() * 1.0f);
    level.Frame();
    level.Frame();
    EXPECT_TRUE(agent.IsStopped());
    const glm::vec3 halted = car.Transform().Position();
    level.Run(1);
    EXPECT_EQ(car.Transform().Position(), halted);
    // Only one of the two bodies leaves. The car goes by the first exit and does not wait for the
    // zone to empty, so a change that counts bodies would fail here.
    front.Transform().SetPosition({0, -50, 0});
    level.Frame();
    level.Frame();
    EXPECT_FALSE(agent.IsStopped()) << "the first exit lets it go, with the other body still inside";
    (void)back;
}

TEST(LoaderBarRotation, ClosesFivePercentOfTheGapAFrameAboutItsOwnX)
{
    struct Case
    {
        glm::vec3 from;
        float slider;
        float after_one_frame;
    };
    // One frame adds a twentieth of the gap: 0 + 45 * 0.05 = 2.25, and 280 + (350 - 280) * 0.05 =
    // 283.5. Turns about y and z are not eased but cleared within the same frame.
    const Case cases[] = {
        {{0, 0, 0}, 45, 2.25f},     // the bricks just loaded
        {{0, 30, 10}, 45, 2.25f},   // y and z cleared
        {{0, 0, 0}, 0, 0},          // at rest
        {{280, 0, 0}, 350, 283.5f}, // delivered
    };
    LevelSession level(3);
    GameObject& boom = level.At("/Vehicles/Excavator/Turret/SwingPivot/Swing/Upper/BoomBase/Boom");
    auto& slider = level.Get<Slider>("/Canvas/ExcavatorControls/LoadArm/Slider");
    slider.max_value = 360; // the whole circle, to try the angles the swing uses too
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        boom.Transform().SetLocalEulerAngles(c.from);
        slider.SetValue(c.slider);
        level.Frame();
        const glm::vec3 now = boom.Transform().LocalEulerAngles();
        EXPECT_NEAR(now.x, c.after_one_frame, 1e-3f);
        // Measured round the circle, since a cleared angle may be read back as just under 360
        // instead of 0.
        EXPECT_NEAR(FromZero(now.y), 0, 1e-3f);
        EXPECT_NEAR(FromZero(now.z), 0, 1e-3f);
    }
}

TEST(CoasterTrigger, TheHandOverWaitsForAnOpenOfferAndNeverComesAfterTheLevelFailed)
{
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "declined");
        LevelSession level(3);
        GameManager& manager = level.Get<GameManager>("/EventHandling");
        level.Get<Task>("/Levels/Level3/Task0").StartTask();
        level.Frame();
        Probe(level, "Load", "Bricks", Coaster(level));
        level.Frame();
        manager.RewardedPanel(); // the time ran out with the load on its way
        // The three seconds run out while the offer is open, yet nothing is handed over.
        level.Run(4);
        EXPECT_EQ(DataStorage::count_task, 0);
        EXPECT_FALSE(level.Active(kStartControl));
        if (watched)
            manager.VideoComplete();
        else
            manager.ControlsHandling("VideoCancel");
        // One second is less than the full wait, so after a watched video the hand-over must come
        // from the time already passed and not from a wait begun anew. After a declined one it
        // must not come.
        level.Run(1);
        EXPECT_EQ(DataStorage::count_task, watched ? 1 : 0);
        EXPECT_EQ(level.Active(kStartControl), watched);
        EXPECT_EQ(DataStorage::current_vehicle, watched ? kRoadPrintingMachine : kExcavator);
    }
}

TEST(BricksHandling, TheBucketScoopingThePileRaisesABurstOfDustOnce)
{
    LevelSession level(7);
    DataStorage::count_task = 0;
    level.Get<Task>("/Levels/Level7/Task0").StartTask();
    level.Frame();
    const std::string bucket = "/Vehicles/Excavator/Turret/SwingPivot/Swing/Upper/BoomBase/Boom/Bucket";
    const ParticleSystem& dust = level.Get<ParticleSystem>(bucket + "/BucketTrigger/Dust");
    EXPECT_TRUE(dust.effect) << "only a look";
    EXPECT_TRUE(dust.Particles().empty());
    // A pile's brick where the lowered bucket meets it.
    auto brick = [&](const std::string& name) {
        // Each brick hangs under a parent of its own, so the second is still a complete pile after
        // the first has been scooped.
        GameObject& heap = level.Scene().CreateObject(name + "Heap");
        Probe(level, name, "Bricks", level.At(bucket + "/BucketTrigger").Transform().Position())
            .SetParent(&heap);
    };
    brick("First");
    level.Frame();
    level.Frame();
    EXPECT_TRUE(level.Active(bucket + "/Load")) << "scooped";
    const size_t burst = dust.Particles().size();
    EXPECT_GE(burst, 50u);
    EXPECT_FALSE(dust.IsEmitting()) << "a burst, not a stream";
    brick("Second");
    level.Frame();
    level.Frame();
    // Particles may have died out since, so the count can fall, but a second burst of the same
    // size would push it above the first.
    EXPECT_LE(dust.Particles().size(), burst) << "one scoop a level, one burst";
}
