#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/io/Preferences.h"
#include "engine/physics/VehicleController.h"
#include "engine/physics/WalkingController.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/PopupButtons.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/level/GameManager.h"
#include "game/level/TimeSystem.h"
#include "game/state/DataStorage.h"
#include "game/tasks/ParkingHandling.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskHandling.h"
#include "game/world/ParkingBay.h"
#include "game/world/VehicleControl.h"
#include "tests/support/LevelSession.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kTruck = "/Vehicles/RepairTruck";
constexpr const char* kBox = "/Canvas/TaskControls/TaskBox";

// A road-repair level with the truck brought to its site: it is put in the
// site's lane some way before the parking zone and driven in on its own wheels.
struct Repair : LevelSession
{
    explicit Repair(int level) : LevelSession(level) {}

    std::string Site() { return "/Levels/Level" + std::to_string(DataStorage::current_level); }
    GameObject& Station() { return At(Site() + "/Task0"); }
    Transform& Truck() { return At(kTruck).Transform(); }
    VehicleController& Wheels() { return Get<VehicleController>(kTruck); }
    VehicleControl& Bridge() { return Get<VehicleControl>("/EventHandling"); }
    TaskHandling& Sequencer() { return Get<TaskHandling>("/EventHandling"); }
    GameManager& Manager() { return Get<GameManager>("/EventHandling"); }
    bool Started() const { return started_at >= 0; }

    // The way the truck faces when parked: from the patch to the work position.
    glm::vec3 Heading()
    {
        const glm::vec3 from = Station().Transform().Position(),
                        to = At(Site() + "/Task0/Position").Transform().Position();
        return glm::normalize(glm::vec3(to.x - from.x, 0, to.z - from.z));
    }
    glm::vec3 ZoneCentre() { return At(Site() + "/Parking0").Transform().Position(); }

    // Puts the truck `back` metres before the zone, facing the way it parks.
    void PlaceBefore(float back)
    {
        const glm::vec3 d = Heading(), at = ZoneCentre() - d * back + glm::vec3(0, 0.8f, 0);
        Truck().SetPosition(at);
        Truck().SetRotation(Transform::FromEuler({0, glm::degrees(std::atan2(d.x, d.z)), 0}));
        Run(1); // settled on its wheels
    }

    // Drives forward at about `cruise` km/h, creeping the last metres, until the
    // station starts or `seconds` pass. Returns true when it started.
    bool DriveIn(float cruise = 8, float seconds = 20)
    {
        for (int frame = 0; frame < seconds * 60 && !Started(); ++frame) {
            const float to_go = glm::dot(ZoneCentre() - Truck().Position(), Heading());
            const float target = to_go > 5 ? cruise : 2.5f;
            const bool too_fast = Wheels().Speed() > target;
            Bridge().VelocityInput(too_fast || to_go < 0 ? 0 : 1);
            Bridge().BrakeInput(too_fast || to_go < 0 ? 1 : 0);
            Frame();
            if (!Active("/Canvas/VehicleControls")) // the station has started: the driving controls go
                started_at = session->RunTime();
        }
        Bridge().VelocityInput(0);
        return Started();
    }

    Button& StepButton(int step) { return Get<Button>(std::string(kBox) + "/Step" + std::to_string(step)); }
    // As a press of the button does: its scene bindings, in order.
    void Pick(int step) { StepButton(step).on_click.Invoke(); }
    void Click(const std::string& path) { Get<Button>(path).on_click.Invoke(); }
    bool Pulsing(int step)
    {
        return At(std::string(kBox) + "/Step" + std::to_string(step)).GetComponent<PopupButtons>()->Enabled();
    }
    bool ClipPlaying() { return Get<Animation>(kTruck).IsPlaying(); }
    // Runs until the truck's clip playing now has ended (and the check has seen it).
    void UntilClipEnds(float limit = 15)
    {
        const std::string clip(Get<Animation>(kTruck).Current());
        for (int frame = 0; frame < limit * 60 && Get<Animation>(kTruck).IsPlaying(clip); ++frame)
            Frame();
        Run(0.1f);
    }
    std::string TaskText() { return Get<Text>("/Canvas/TaskText/Text").text; }
    bool Panel(int index) { return At("/Canvas/Dialogues").Child(static_cast<size_t>(index)).ActiveSelf(); }

    // A minor repair from the lane to the pick of its fill step: parked, scanned, the report confirmed.
    void UpToTheFill()
    {
        PlaceBefore(12);
        ASSERT_TRUE(DriveIn());
        Run(5.1f);
        UntilClipEnds();
        Click("/Canvas/TaskControls/Select");
        Pick(0);
        UntilClipEnds();
        Click("/Canvas/Dialogues/DamageReport/ReportCheck");
        Pick(3);
    }
    void RunOutOfTime()
    {
        Get<TimeSystem>("/EventHandling").ResetTime(0.05f - Get<TimeSystem>("/EventHandling").Remaining());
        Run(0.2f);
    }

    double started_at = -1;
};

} // namespace

TEST(Parking, TheTruckParkedSlowlyInTheZoneStartsTheRepairAndTheZoneGoes)
{
    Repair r(0);
    r.PlaceBefore(12);
    ASSERT_TRUE(r.DriveIn());
    EXPECT_LT(std::abs(r.Wheels().Speed()), 4);
    r.Frame();
    EXPECT_EQ(r.Scene().FindPath(r.Site() + "/Parking0"), nullptr) << "the zone is destroyed";
    const glm::vec3 work = r.At(r.Site() + "/Task0/Position").Transform().Position();
    EXPECT_LT(glm::distance(r.Truck().Position(), work), 0.5f) << "moved to its work position";
    EXPECT_EQ(ParkingHandling::count, 0);
}

TEST(Parking, DrivingThroughTooFastStartsNothingAndTheBayShowsEachEndComingIn)
{
    Repair r(0);
    r.PlaceBefore(25);
    const ParkingBay& bay = r.Get<ParkingBay>(r.Site() + "/Parking0");
    const MeshRenderer& edge = r.Get<MeshRenderer>(r.Site() + "/Parking0/EdgeL");
    EXPECT_EQ(edge.materials.front()->Name(), "parking_mark");
    std::vector<std::string> looks;
    r.Bridge().VelocityInput(1);
    for (int frame = 0; frame < 60 * 8; ++frame) {
        r.Frame();
        if (looks.empty() || looks.back() != edge.materials.front()->Name())
            looks.push_back(edge.materials.front()->Name());
    }
    r.Bridge().VelocityInput(0);
    EXPECT_NE(r.Scene().FindPath(r.Site() + "/Parking0"), nullptr) << "still waiting for the truck";
    EXPECT_TRUE(r.Active("/Canvas/VehicleControls"));
    EXPECT_EQ(looks, (std::vector<std::string>{"parking_mark", "parking_one_end", "parking_both_ends",
                                               "parking_one_end", "parking_mark"}));
    EXPECT_EQ(bay.Shown(), 0);
}

TEST(Parking, RollingInALittleFastAndStoppingInsideParks)
{
    Repair r(0);
    r.PlaceBefore(14);
    bool braking = false;
    float came_in_at = 0;
    for (int frame = 0; frame < 60 * 10 && r.Active("/Canvas/VehicleControls"); ++frame) {
        const float to_go = glm::dot(r.ZoneCentre() - r.Truck().Position(), r.Heading());
        if (!braking && to_go < 0.6f)
            braking = true, came_in_at = r.Wheels().Speed();
        const bool cruising = r.Wheels().Speed() < 11;
        r.Bridge().VelocityInput(!braking && cruising ? 1 : 0);
        r.Bridge().BrakeInput(braking ? 1 : 0);
        r.Frame();
    }
    EXPECT_GT(came_in_at, 8) << "too fast to park as it came in";
    EXPECT_EQ(r.Scene().FindPath(r.Site() + "/Parking0"), nullptr) << "parked once it stood still inside";
    EXPECT_FALSE(r.Active("/Canvas/VehicleControls"));
}

TEST(Parking, TheBaySaysWhatItsColoursMeanTheFirstTimeAndToTurnAroundWhenFacingTheWrongWay)
{
    Repair r(0);
    const std::string job = r.TaskText();
    EXPECT_EQ(job, "Park in the bay by the cones and patch the potholes.");

    // Standing in the bay the other way round: nothing starts, and the bay says why.
    const glm::vec3 d = r.Heading();
    r.Truck().SetPosition(r.ZoneCentre() + glm::vec3(0, 0.8f, 0));
    r.Truck().SetRotation(Transform::FromEuler({0, glm::degrees(std::atan2(-d.x, -d.z)), 0}));
    r.Run(2);
    EXPECT_EQ(r.TaskText(), "Turn around: park facing the way the arrow points.");
    EXPECT_NE(r.Scene().FindPath(r.Site() + "/Parking0"), nullptr) << "not parked";

    // Backed out, then driven in the right way: one end in is explained, and the job said again after.
    r.PlaceBefore(12);
    EXPECT_EQ(r.TaskText(), job);
    bool explained = false;
    r.Bridge().VelocityInput(1);
    for (int frame = 0; frame < 60 * 5 && !explained; ++frame) {
        r.Frame();
        explained = r.TaskText() == "Orange: one end is in. Drive on to turn it green.";
    }
    r.Bridge().VelocityInput(0);
    EXPECT_TRUE(explained);
    ASSERT_TRUE(r.DriveIn());
    r.Frame();
    EXPECT_EQ(r.TaskText(), job) << "the hint goes with the bay";
}

TEST(Parking, OnceParkedTheColoursAreSaidOnlyToADriverWhoStandsWithAnEndIn)
{
    const std::string one_end = "Orange: one end is in. Drive on to turn it green.";
    {
        SCOPED_TRACE("driving in");
        Repair r(0);
        r.Get<ParkingBay>(r.Site() + "/Parking0").Parked(); // as if at an earlier site
        r.PlaceBefore(12);
        r.Bridge().VelocityInput(1);
        bool said = false;
        for (int frame = 0; frame < 60 * 4 && ParkingHandling::count == 0; ++frame) {
            r.Frame();
            said = said || r.TaskText() == one_end;
        }
        r.Frame();
        EXPECT_EQ(ParkingHandling::count, 1);
        EXPECT_FALSE(said || r.TaskText() == one_end);
    }
    {
        SCOPED_TRACE("standing");
        Repair r(0);
        r.Get<ParkingBay>(r.Site() + "/Parking0").Parked();
        r.PlaceBefore(1.9f); // its front end in, its back end still out
        ASSERT_EQ(ParkingHandling::count, 1);
        EXPECT_EQ(r.TaskText(), one_end);
    }
}

TEST(Parking, ADriverComingUpToTheBaysFrontEndIsToldToGoRound)
{
    Repair r(0);
    const std::string job = r.TaskText();
    const glm::vec3 d = r.Heading();
    struct Case
    {
        const char* where;
        float along; // m ahead of the bay's middle, the way it is parked in
        bool facing_in;
        bool told;
    };
    for (const Case c : {Case{"20 m past it, coming back head on", 20, false, true},
                         Case{"20 m past it, driving away", 20, true, false},
                         Case{"behind it, coming in the right way", -20, true, false},
                         Case{"far past it", 80, false, false}}) {
        SCOPED_TRACE(c.where);
        const glm::vec3 facing = c.facing_in ? d : -d;
        r.Truck().SetPosition(r.ZoneCentre() + d * c.along + glm::vec3(0, 0.8f, 0));
        r.Truck().SetRotation(Transform::FromEuler({0, glm::degrees(std::atan2(facing.x, facing.z)), 0}));
        r.Run(0.5f);
        EXPECT_EQ(r.TaskText(), c.told ? "The bay is parked in from its other end: go round." : job);
    }
}

TEST(Parking, TheBeaconsMastShowsFromAfarOnly)
{
    Repair r(0);
    r.Frame();
    EXPECT_TRUE(r.Active(r.Site() + "/Parking0/Beacon/Mast")) << "from the spawn point";
    r.PlaceBefore(12);
    EXPECT_FALSE(r.Active(r.Site() + "/Parking0/Beacon/Mast"));
    EXPECT_TRUE(r.Active(r.Site() + "/Parking0/Beacon/Tip"));
}

TEST(ToolBox, ItsPulsingButtonsStayInsideIt)
{
    Repair r(0);
    GameObject& box = r.At(kBox);
    r.At("/Canvas/TaskControls").SetActive(true);
    box.Transform().SetLocalScale({1, 1, 1}); // open
    const Rect inside = UiRect::Of(box);
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        GameObject& button = r.At(std::string(kBox) + "/Step" + std::to_string(step));
        button.Transform().SetLocalScale({1.15f, 1.15f, 1}); // the pulse at its largest
        const Rect shown = UiRect::Of(button);
        constexpr float kBorder = 22; // the panel's frame
        EXPECT_GE(shown.min.x, inside.min.x + kBorder);
        EXPECT_LE(shown.min.x + shown.size.x, inside.min.x + inside.size.x - kBorder);
        EXPECT_GE(shown.min.y, inside.min.y + kBorder);
        EXPECT_LE(shown.min.y + shown.size.y, inside.min.y + inside.size.y - kBorder);
    }
}

TEST(Parking, TheMinimapLeadsToTheSideTheBayIsEnteredFrom)
{
    Repair r(0);
    const glm::vec3 d = r.Heading();
    const ParkingBay& bay = r.Get<ParkingBay>(r.Site() + "/Parking0");
    const glm::vec3 way_in = r.ZoneCentre() - d * (7.6f / 2 + 5);
    struct Case
    {
        const char* where;
        float along; // m ahead of the bay's middle, the way it is parked in
        bool to_the_bay;
    };
    for (const Case c :
         {Case{"beyond its front, the wrong side", 12, false}, Case{"far behind it", -60, false},
          Case{"at the way in", -8.8f, true}, Case{"in the bay", 0, true}}) {
        SCOPED_TRACE(c.where);
        const glm::vec3 aim = bay.WayIn(r.ZoneCentre() + d * c.along);
        EXPECT_LT(glm::distance(aim, c.to_the_bay ? r.ZoneCentre() : way_in), 1e-3f);
    }
}

// Each cone in turn, hit by the truck from 12 m: all are sent flying, and most
// tip over (one caught square on the bumper may ride along on it upright).
TEST(Parking, TheConesAroundTheSiteTipOverWhenTheTruckDrivesIntoThem)
{
    int tipped = 0;
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE("cone " + std::to_string(k));
        Repair r(0);
        Transform& cone = r.At(r.Site() + "/Cone" + std::to_string(k)).Transform();
        const glm::vec3 stood = cone.Position();
        r.Truck().SetPosition(stood + glm::vec3(12, 0.8f, 0)); // in line with it, heading west
        r.Truck().SetRotation(Transform::FromEuler({0, 270, 0}));
        r.Run(1);
        EXPECT_LT(glm::distance(cone.Position(), stood), 0.05f) << "it stands until hit";
        r.Bridge().VelocityInput(1);
        r.Run(4);
        EXPECT_GT(glm::distance(cone.Position(), stood), 1);
        tipped += cone.Up().y < 0.8f;
    }
    EXPECT_GE(tipped, 3) << "knocked over";
}

TEST(RoadRepair, AMinorRepairRunsItsTimelineAndCompletesTheLevel)
{
    Repair r(0); // minor, square
    r.PlaceBefore(12);
    ASSERT_TRUE(r.DriveIn());
    // At once: no driving controls, brakes on, the camera gliding, the line that led here gone.
    EXPECT_FALSE(r.Active("/Canvas/VehicleControls"));
    EXPECT_FALSE(r.Active("/Canvas/TaskText"));
    EXPECT_FLOAT_EQ(r.Wheels().brake, 1);
    r.Frame();
    EXPECT_FALSE(r.Get<CameraRig>("/Camera").Enabled());
    // At 1 s the worker sets out for the work spot.
    r.Run(1.1f);
    EXPECT_TRUE(r.Active("/Worker"));
    EXPECT_EQ(r.Get<WalkingController>("/Worker").target.Get(), &r.At("/Vehicles/RepairTruck/Task"));
    // At 5 s the truck opens up, the back door swings open and the lights come on.
    r.Run(4);
    EXPECT_TRUE(r.Get<Animation>(kTruck).IsPlaying("Open"));
    EXPECT_TRUE(r.Get<Animation>("/Vehicles/RepairTruck/Back").IsPlaying("Open"));
    EXPECT_TRUE(r.Active("/Vehicles/RepairTruck/Lights"));
    EXPECT_FALSE(r.Active("/Canvas/TaskControls"));
    r.UntilClipEnds();
    // The first prompt.
    EXPECT_TRUE(r.Active("/Canvas/TaskControls"));
    EXPECT_TRUE(r.Active("/Canvas/TaskText"));
    EXPECT_EQ(r.TaskText(), "Open the tool box and scan the damaged road.");
    EXPECT_TRUE(r.Pulsing(0));
    EXPECT_FALSE(r.Pulsing(3));
    // The glide from the parking view above the bay ends about as the prompt comes.
    for (int frame = 0; frame < 60 && !r.Get<CameraRig>("/Camera").Enabled(); ++frame)
        r.Frame();
    EXPECT_TRUE(r.Get<CameraRig>("/Camera").Enabled()) << "the glide has arrived within a second";

    r.Click("/Canvas/TaskControls/Select");
    r.Pick(0);
    EXPECT_FALSE(r.Active("/Canvas/TaskControls")) << "hidden while the clip plays";
    EXPECT_FALSE(r.Active("/Canvas/TaskText"));
    r.UntilClipEnds();
    // A minor repair goes on with step 3, after the damage report.
    EXPECT_TRUE(r.Panel(GameManager::kDamageReport));
    EXPECT_TRUE(r.At("/Canvas/Dialogues/DamageReport/Minor/Square").ActiveInHierarchy());
    EXPECT_FALSE(r.At("/Canvas/Dialogues/DamageReport/Major").ActiveSelf());
    EXPECT_FALSE(r.Active("/Canvas/TaskControls"));
    EXPECT_TRUE(r.Pulsing(3));
    r.Click("/Canvas/Dialogues/DamageReport/ReportCheck");
    EXPECT_TRUE(r.Active("/Canvas/TaskControls"));

    r.Pick(3);
    r.Run(2.1f); // the station fills the hole 2 s after the pick
    EXPECT_TRUE(r.Get<Animation>(r.Site() + "/Task0/Patches/RepairPatch").IsPlaying("FillPatch"));
    EXPECT_TRUE(r.Active("/Vehicles/RepairTruck/Tool/ToolTrigger/HotAsphalt")) << "the tool is on the patch";
    r.UntilClipEnds();
    EXPECT_FALSE(r.Active("/Vehicles/RepairTruck/Tool/ToolTrigger/HotAsphalt")) << "and off it again";
    EXPECT_TRUE(r.Pulsing(4));
    r.Pick(4);
    r.UntilClipEnds();
    // Closing up: "End", the back shuts, the lights go out.
    EXPECT_TRUE(r.Get<Animation>(kTruck).IsPlaying("End"));
    EXPECT_TRUE(r.Get<Animation>("/Vehicles/RepairTruck/Back").IsPlaying("Close"));
    EXPECT_FALSE(r.Active("/Vehicles/RepairTruck/Lights"));
    r.UntilClipEnds();
    EXPECT_EQ(r.Get<WalkingController>("/Worker").target.Get(), &r.At("/Vehicles/RepairTruck/Reset"));
    EXPECT_FALSE(r.Panel(GameManager::kLevelComplete));
    r.Run(4);
    EXPECT_FALSE(r.Active("/Worker")) << "back in the truck";
    EXPECT_TRUE(r.Panel(GameManager::kLevelComplete));
    EXPECT_TRUE(DataStorage::game_end);
    EXPECT_EQ(Preferences::GetInt("Level", 0), 1);
}

TEST(RoadRepair, AMajorRepairDrillsSucksFillsAndRolls)
{
    Repair r(1); // major, circle
    r.PlaceBefore(12);
    ASSERT_TRUE(r.DriveIn());
    r.Run(5.1f);
    r.UntilClipEnds();
    r.Click("/Canvas/TaskControls/Select");
    r.Pick(0);
    r.UntilClipEnds();
    EXPECT_TRUE(r.Panel(GameManager::kDamageReport)) << "after step 0 in a major repair too";
    EXPECT_TRUE(r.At("/Canvas/Dialogues/DamageReport/Major/Circle").ActiveInHierarchy());
    r.Click("/Canvas/Dialogues/DamageReport/ReportCheck");
    EXPECT_TRUE(r.Pulsing(1));

    r.Pick(1); // the drill
    r.Run(3);
    GameObject* trail = r.Scene().Find("Skid(Clone)");
    ASSERT_NE(trail, nullptr) << "the drill draws its trail on the patch";
    EXPECT_GT(trail->GetComponent<LineRenderer>()->PointCount(), 5);
    EXPECT_TRUE(r.Active("/Vehicles/RepairTruck/Tool/ToolTrigger/Dust"));
    EXPECT_GT(r.Get<ParticleSystem>("/Vehicles/RepairTruck/Tool/ToolTrigger/Dust").Particles().size(), 10u);
    r.UntilClipEnds();
    long trails = 0;
    r.Scene().ForEachObject([&](GameObject& o) { trails += o.Name() == "Skid(Clone)"; });
    EXPECT_EQ(trails, 1) << "one contact, one trail";
    r.Pick(2); // suction: the trail goes, the damage is sucked away
    r.Run(3.2f);
    EXPECT_EQ(r.Scene().Find("Skid(Clone)"), nullptr);
    EXPECT_TRUE(r.Get<Animation>(r.Site() + "/Task0/Patches/DamagePatch").IsPlaying("Suck"));
    r.UntilClipEnds();
    for (int step : {3, 4}) {
        EXPECT_TRUE(r.Pulsing(step));
        r.Pick(step);
        r.UntilClipEnds();
    }
    r.UntilClipEnds(); // "End"
    r.Run(4.1f);
    EXPECT_TRUE(r.Panel(GameManager::kLevelComplete));
}

TEST(RoadRepair, AWrongPickFailsTheLevelWhenItsClipEndsNamingTheExpectedStep)
{
    struct Case
    {
        int level;
        std::vector<int> right;
        int wrong;
        int expected;
    };
    for (const Case& c : {Case{0, {}, 1, 0}, Case{0, {0}, 2, 3}, Case{0, {0}, 1, 3}, Case{1, {0}, 0, 1},
                          Case{1, {0, 1}, 3, 2}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", wrong pick " << c.wrong);
        Repair r(c.level);
        r.PlaceBefore(12);
        ASSERT_TRUE(r.DriveIn());
        r.Run(5.1f);
        r.UntilClipEnds();
        for (int step : c.right) {
            r.Pick(step);
            r.UntilClipEnds();
            if (r.Panel(GameManager::kDamageReport))
                r.Click("/Canvas/Dialogues/DamageReport/ReportCheck");
        }
        r.Pick(c.wrong);
        EXPECT_TRUE(DataStorage::game_end);
        EXPECT_FALSE(r.Panel(GameManager::kLevelFailed)) << "not before the clip ends";
        r.UntilClipEnds();
        EXPECT_TRUE(r.Panel(GameManager::kLevelFailed));
        EXPECT_EQ(r.Manager().task_index, c.expected);
        const std::vector<std::string> messages = {"The damage had to be inspected first: scan the road.",
                                                   "The broken asphalt had to be drilled out next.",
                                                   "The loose rubble had to be sucked away next.",
                                                   "The hole had to be filled with fresh asphalt next.",
                                                   "The new patch had to be rolled flat to finish."};
        EXPECT_EQ(r.Get<Text>("/Canvas/Dialogues/LevelFailed/Window/Reason").text,
                  messages[static_cast<size_t>(c.expected)]);
    }
}

TEST(RoadRepair, NoTrailAndNoEffectsOnceTheLevelIsOver)
{
    Repair r(1);
    r.PlaceBefore(12);
    ASSERT_TRUE(r.DriveIn());
    r.Run(5.1f);
    r.UntilClipEnds();
    r.Pick(0);
    r.UntilClipEnds();
    r.Click("/Canvas/Dialogues/DamageReport/ReportCheck");
    r.Pick(2); // wrong, the drill was due; the suction clip still takes the tool down onto the patch
    r.Run(2.5f);
    EXPECT_TRUE(r.ClipPlaying());
    EXPECT_EQ(r.Scene().Find("Skid(Clone)"), nullptr);
    EXPECT_FALSE(r.Active("/Vehicles/RepairTruck/Tool/ToolTrigger/Dust"));
    EXPECT_FALSE(r.Active("/Vehicles/RepairTruck/Tool/ToolTrigger/HotAsphalt"));
}

TEST(Parking, TheConesOfEverySiteStandClearOfTheCentreLine)
{
    LevelSession level(0); // the scene holds every level's site
    for (int k = 0; k < 10; ++k)
        for (int cone = 0; cone < 5; ++cone) {
            const std::string path = "/Levels/Level" + std::to_string(k) + "/Cone" + std::to_string(cone);
            const glm::vec3 at = level.At(path).Transform().Position();
            float nearest =
                1e9f; // to the centre line of the nearest road: streets at z -80, 0, 80; avenues at x
            for (float line : {-80.0f, 0.0f, 80.0f})
                nearest = std::min(nearest, std::abs(at.z - line));
            for (float line : {-100.0f, 0.0f, 100.0f})
                nearest = std::min(nearest, std::abs(at.x - line));
            EXPECT_GT(nearest, 2) << path << " stands on the centre line";
        }
}

TEST(LevelEnd, DecliningTheVideoAfterTheLastStepFailsTheLevelForGood)
{
    Repair r(0);
    r.UpToTheFill();
    r.UntilClipEnds();
    r.Pick(4);
    r.UntilClipEnds(); // closing up: the task completes some 6 s from now
    r.RunOutOfTime();
    ASSERT_TRUE(r.Panel(GameManager::kRewardedPanel));
    r.Click("/Canvas/Dialogues/RewardedPanel/Window/VideoCancel");
    ASSERT_TRUE(r.Panel(GameManager::kLevelFailed));
    r.Run(10);
    EXPECT_TRUE(r.Panel(GameManager::kLevelFailed));
    EXPECT_FALSE(r.Panel(GameManager::kLevelComplete)) << "a failed level does not complete as well";
    EXPECT_EQ(Preferences::GetInt("Level", 0), 0) << "nor unlocks the next";
    r.Manager().GameEnd(GameManager::kLevelComplete);
    EXPECT_FALSE(r.Panel(GameManager::kLevelComplete)) << "a level ends once";
}

TEST(LevelEnd, AnOpenVideoOfferHoldsTheTaskUntilItIsWatched)
{
    Repair r(0);
    r.UpToTheFill();
    r.RunOutOfTime(); // just after the pick: the filling is due in 2 s
    ASSERT_TRUE(r.Panel(GameManager::kRewardedPanel));
    const std::string prompt = r.TaskText();
    r.Run(8); // the fill clip has ended meanwhile
    EXPECT_FALSE(r.Get<Animation>(r.Site() + "/Task0/Patches/RepairPatch").IsPlaying("FillPatch"));
    EXPECT_FALSE(r.Pulsing(4)) << "no next prompt under the offer";
    EXPECT_EQ(r.TaskText(), prompt);
    r.Manager().VideoComplete(); // watched: the ad service's event
    r.Run(0.5f);
    EXPECT_TRUE(r.Pulsing(4)) << "the task goes on";
    EXPECT_EQ(r.TaskText(), "Roll the new patch flat.");
    r.Pick(4);
    r.UntilClipEnds();
    r.UntilClipEnds();
    r.Run(4.2f);
    EXPECT_TRUE(r.Panel(GameManager::kLevelComplete));
}

TEST(RoadRepair, EachStepSoundsItsOwnClip)
{
    Repair r(0); // minor: scan, then fill and roll
    const AudioSource& sound = r.Get<AudioSource>("/EventHandling/TaskSound");
    r.UpToTheFill(); // the scan has sounded; the fill is picked just now
    ASSERT_TRUE(sound.clip);
    EXPECT_EQ(sound.clip->Name(), "step_scan");
    r.Run(3.1f);
    EXPECT_EQ(sound.clip->Name(), "step_fill");
}
