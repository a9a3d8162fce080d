/*
 * Plays levels to check driving from input to effect: which vehicle a level takes and where it
 * stands, how pedals, lever and steering schemes reach the controller, how a lost vehicle is set
 * back, and what lamps, exhaust and beacon show. Inputs go through the VehicleControl bridge and
 * stay in force until the next call, so the order of presses matters within a test. Effects are
 * read after frames have run, because most parts pick up a change in their own update. Input and
 * the time scale are reached through static calls, so the tests that change them put them back.
 */
#include "engine/core/ClassInfo.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/io/Preferences.h"
#include "engine/physics/VehicleController.h"
#include "engine/render/Minimap.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/state/DataStorage.h"
#include "game/world/CameraControl.h"
#include "game/world/Speedometer.h"
#include "game/world/VehicleControl.h"
#include "game/world/VehicleKind.h"
#include "game/world/VehicleManager.h"
#include "game/world/VehicleRecovery.h"
#include "tests/support/LevelSession.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

constexpr const char* kTruck = "/Vehicles/RepairTruck";
constexpr const char* kExcavator = "/Vehicles/Excavator";
constexpr const char* kMachine = "/Vehicles/RoadPrintingMachine";

struct Driving : LevelSession
{
    // The scheme is handed to the base as a callback because this constructor's body runs only
    // after the base is built. In the tests below 0 is the buttons, 1 the tilt and 2 the wheel.
    explicit Driving(int level = 0, int scheme = 0)
        : LevelSession(level, [scheme] { Preferences::SetInt("SteeringInput", scheme); })
    {
    }
    VehicleControl& Bridge() { return Get<VehicleControl>("/EventHandling"); }
    VehicleController& Truck() { return Get<VehicleController>(kTruck); }
    // Read by name through the class's field table. A field of another type makes std::get throw
    // instead of giving a wrong number.
    int Gear() { return std::get<int>(Bridge().Class().FindField("gear_value")->get(Bridge()).value); }
};

// True when the vehicle is within half a metre of one of the children of /SpawnPoints, whichever
// was drawn. With no children the answer is false.
bool AtASpawnPoint(LevelSession& level, GameObject& vehicle)
{
    GameObject& points = level.At("/SpawnPoints");
    for (size_t i = 0; i < points.ChildCount(); ++i)
        if (glm::distance(points.Child(i).Transform().Position(), vehicle.Transform().Position()) < 0.5f)
            return true;
    return false;
}

} // namespace

TEST(VehicleManager, EachLevelGetsItsVehicleInItsPlace)
{
    struct Case
    {
        int level;
        int vehicle;
        bool truck, excavator, machine;
    };
    auto truck = [&](int level) { return Case{level, 0, true, false, false}; };
    // Levels 3 and 7 drive the excavator with the printing machine standing by; level 4 drives the
    // machine itself. The others use the truck alone.
    for (const Case c :
         {truck(0), truck(1), truck(2), Case{3, 1, false, true, true}, Case{4, 2, false, false, true},
          truck(5), truck(6), Case{7, 1, false, true, true}, truck(8), truck(9)}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        LevelSession level(c.level);
        EXPECT_NE(
            std::find(level.Lines().begin(), level.Lines().end(), "Game Manager " + std::to_string(c.level)),
            level.Lines().end());
        EXPECT_EQ(DataStorage::current_vehicle, c.vehicle);
        EXPECT_EQ(level.Active(kTruck), c.truck);
        EXPECT_EQ(level.Active(kExcavator), c.excavator);
        EXPECT_EQ(level.Active(kMachine), c.machine);
        const long random_lines =
            std::count_if(level.Lines().begin(), level.Lines().end(),
                          [](const std::string& l) { return l.starts_with("Random "); });
        // One line for the draw of a spawn point. Level 4 makes no draw, which is also why the
        // spawn and minimap checks below leave it out.
        EXPECT_EQ(random_lines, c.level == 4 ? 0 : 1);
        EXPECT_EQ(level.Active("/Canvas/MiniMapCircle"), c.level != 4);

        const std::string driven = c.vehicle == 0 ? kTruck : c.vehicle == 1 ? kExcavator : kMachine;
        if (c.level != 4) {
            EXPECT_TRUE(AtASpawnPoint(level, level.At(driven)));
            EXPECT_EQ(level.Get<Minimap>("/MiniMap").target.Get(), &level.At(driven));
        }
        if (c.machine && c.vehicle != 2) { // it waits at its place for the level, turned as that place is
            const Transform& place =
                level.At("/PrintingMachinePositions/Position" + std::to_string(c.level)).Transform();
            const Transform& machine = level.At(kMachine).Transform();
            EXPECT_LT(glm::distance(machine.Position(), place.Position()), 0.1f);
            // A quaternion and its negative are the same turn, hence the absolute value. 0.999 is
            // the cosine of half the angle between the two, so about 5 degrees are allowed.
            EXPECT_GT(std::abs(glm::dot(machine.Rotation(), place.Rotation())), 0.999f);
        }
    }
}

// A fourth vehicle in the level scene's data alone, a truck's body with a kind of its
// own (its camera, the excavator's controls, the printing machine brought along), is
// taken for a level with no code of the game's changed.
TEST(VehicleManager, AVehicleKindAddedInTheSceneDataAloneIsPlayed)
{
    TempDir assets;
    // The scene is edited in a copy, so the real assets stay as they are for the other tests.
    std::filesystem::copy(ROADCREW_ASSETS_DIR, assets.path, std::filesystem::copy_options::recursive);
    const std::filesystem::path file = assets.path / "scenes" / "level.json";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
    for (nlohmann::json& root : scene["objects"]) {
        if (root["name"] == "Vehicles") {
            // A copy by value: the changes below leave the truck's own entry alone, and adding to
            // the same array later cannot invalidate it.
            nlohmann::json tipper = root["children"][0]; // the repair truck's entry
            tipper["name"] = "Tipper";
            tipper["overrides"][""]["components"]["VehicleKind"] = {
                {"camera_height", 5.5},
                {"camera_distance", 10.5},
                {"places_machine", true},
                {"controls", "/Canvas/ExcavatorControls"}};
            root["children"].push_back(tipper);
        }
        if (root["name"] == "VehicleManager") {
            nlohmann::json& fields = root["components"][0]["fields"];
            fields["vehicles"].push_back("/Vehicles/Tipper");
            // The list held three vehicles, 0 to 2, so the one just added is number 3. Entry 0 of
            // vehicle_index belongs to level 0, the level loaded below.
            fields["vehicle_index"][0] = 3;
        }
    }
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before the session loads it.
    std::ofstream(file) << scene.dump(1);

    LevelSession level(0, assets.path);
    EXPECT_THAT(level.session->Scenes().CheckAll(), testing::IsEmpty());
    EXPECT_EQ(DataStorage::current_vehicle, 3);
    EXPECT_TRUE(level.Active("/Vehicles/Tipper"));
    EXPECT_FALSE(level.Active(kTruck));
    EXPECT_TRUE(AtASpawnPoint(level, level.At("/Vehicles/Tipper")));
    EXPECT_EQ(level.Get<Minimap>("/MiniMap").target.Get(), &level.At("/Vehicles/Tipper"));
    const VehicleManager& manager = level.Get<VehicleManager>("/VehicleManager");
    // An ASSERT, since the next line dereferences the pointer.
    ASSERT_NE(VehicleManager::KindInPlay(manager), nullptr);
    EXPECT_FLOAT_EQ(VehicleManager::KindInPlay(manager)->camera_distance, 10.5f);
    // Its kind's fields, each where the level's parts read it.
    const CameraControl& camera = level.Get<CameraControl>("/EventHandling");
    // The 5.5 and 10.5 written into the scene's VehicleKind must turn up in the camera's own
    // fields, which shows they were passed on and not merely loaded.
    EXPECT_FLOAT_EQ(std::get<float>(camera.Class().FindField("height")->get(camera).value), 5.5f);
    EXPECT_FLOAT_EQ(std::get<float>(camera.Class().FindField("distance")->get(camera).value), 10.5f);
    EXPECT_TRUE(level.Active("/Canvas/ExcavatorControls/LoadArm")) << "its controls' first";
    EXPECT_TRUE(level.Active("/Canvas/VehicleControls")) << "driven by the pedals";
    EXPECT_TRUE(level.Active(kMachine)) << "the printing machine brought along";
    EXPECT_LT(glm::distance(level.At(kMachine).Transform().Position(),
                            level.At("/PrintingMachinePositions/Position0").Transform().Position()),
              0.1f);
    // Driven as the truck is: the pedals move it.
    level.Run(1);
    // Taken after a second, so that settling on the wheels does not count as driving.
    const glm::vec3 start = level.At("/Vehicles/Tipper").Transform().Position();
    level.Get<VehicleControl>("/EventHandling").VelocityInput(1);
    level.Run(2);
    EXPECT_GT(glm::distance(level.At("/Vehicles/Tipper").Transform().Position(), start), 3);
}

TEST(VehicleManager, TheThreeSpawnPointsComeUpAboutEquallyOften)
{
    LevelSession level(0);
    VehicleManager& manager = level.Get<VehicleManager>("/VehicleManager");
    std::array<int, 3> seen{};
    // With three equal chances 600 draws give 200 each, with a standard deviation of about 11.5.
    // The margin of 50 is over four of those, so a fair draw very rarely fails.
    for (int i = 0; i < 600; ++i) {
        manager.SetSpawnPoints();
        const int r = std::get<int>(manager.Class().FindField("r")->get(manager).value);
        // These must stop the test before r is used as an index: outside 0 to 2 it would write
        // past the array.
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 3);
        ++seen[static_cast<size_t>(r)];
    }
    for (int count : seen)
        EXPECT_NEAR(count, 200, 50);
}

TEST(VehicleControl, TheAcceleratorDrivesTheBrakeStopsAndTheButtonsSteer)
{
    Driving d;
    d.Run(1); // settled on its wheels
    Transform& truck = d.At(kTruck).Transform();
    // Copies, because truck is a live reference whose values change as the level runs.
    const glm::vec3 start = truck.Position(), heading = truck.Forward();
    d.Bridge().VelocityInput(1);
    d.Run(4);
    EXPECT_GT(d.Truck().Speed(), 20);
    // The way travelled, measured along the starting heading: backing up would make it negative
    // and sliding sideways would add nothing.
    EXPECT_GT(glm::dot(truck.Position() - start, heading), 15) << "forwards";
    EXPECT_EQ(d.Get<Text>("/Canvas/VehicleControls/Drive/Speed/Reading").text,
              Speedometer::Reading(d.Truck().Speed()));
    EXPECT_EQ(Speedometer::Reading(-12.6f), "13 km/h") << "backing up reads the same";

    d.Bridge().SteerInput(1);
    d.Run(1.5f);
    const glm::vec3 turned = truck.Forward();
    // With the heading (0, 0, 1) and a turn to (0.5, 0, 0.87), y is 1 * 0.5 - 0 * 0.87 = 0.5. A
    // left turn, with x at -0.5, would give -0.5.
    EXPECT_GT(glm::cross(heading, turned).y, 0.1f) << "a positive steer turns right: clockwise from above";

    d.Bridge().SteerInput(0);
    // The accelerator is let go first, as it would otherwise stay pressed against the brake.
    d.Bridge().VelocityInput(0);
    d.Bridge().BrakeInput(1);
    d.Run(4);
    EXPECT_LT(std::abs(d.Truck().Speed()), 0.5f);
}

TEST(VehicleControl, TheButtonsSchemeSmoothsFivePercentAFrame)
{
    Driving d(0, 0);
    d.Bridge().SteerInput(1);
    for (int frame = 1; frame <= 20; ++frame) {
        d.Frame();
        // Each frame closes a twentieth of the gap left to the target: 0.05, then 0.0975, and
        // about 0.64 after 20 frames. The step goes by frames and not by seconds, so a change to
        // time-based smoothing shows up here.
        EXPECT_NEAR(d.Truck().steer, 1 - std::pow(0.95f, frame), 1e-4f) << "frame " << frame;
    }
}

TEST(VehicleControl, TiltIsSmoothedButNotClampedAndTheWheelIsTakenAsItIs)
{
    {
        // The braces end this session before the next one is built with another scheme.
        Driving d(0, 1);
        // More than a full turn of the steering, so a clamp to 1 would show. The three seconds let
        // the smoothing come within 0.01 of it.
        Input::SetAcceleration({1.3f, 0, 0});
        d.Run(3);
        EXPECT_NEAR(d.Truck().steer, 1.3f, 0.01f);
        // Input outlives the session, so the tilt is set level again for whatever runs next.
        Input::SetAcceleration({0, 0, 0});
    }
    Driving d(0, 2);
    Input::HoldWheel(-0.5f);
    d.Run(0.1f);
    // Smoothed at five percent a frame, the six frames would have reached only about -0.13; the
    // exact value shows that the wheel goes straight through.
    EXPECT_FLOAT_EQ(d.Truck().steer, -0.5f);
    Input::ReleaseWheel();
    d.Bridge().input_choice = 0; // back to the buttons: smoothing goes on from its own last value (0)
    // Had the smoothing started from the wheel's -0.5, one frame would leave the steering at about
    // -0.475 and not at 0.
    d.Frame();
    EXPECT_NEAR(d.Truck().steer, 0, 1e-6f);
}

TEST(VehicleControl, AnUnknownSchemeLeavesTheSteeringButStillDrives)
{
    Driving d;
    d.Bridge().SteerInput(1);
    d.Run(0.5f);
    // After 30 frames the steering is at about 0.79, still on its way to 1, so smoothing that went
    // on would be noticed below.
    const float steer = d.Truck().steer;
    // None of the known schemes, set while the level runs.
    d.Bridge().input_choice = 5;
    d.Bridge().VelocityInput(1);
    d.Run(0.5f);
    EXPECT_FLOAT_EQ(d.Truck().steer, steer);
    EXPECT_FLOAT_EQ(d.Truck().throttle, 1);
}

TEST(VehicleControl, TheGearLeverSnapsToForwardOrReverse)
{
    struct Case
    {
        float released_at;
        float shown;
        int gear;
    };
    // Zero is the boundary and counts as forward; any value below it tried here goes to reverse.
    for (const Case c : {Case{0, 1, 1}, Case{0.4f, 1, 1}, Case{-0.4f, -1, -1}, Case{-1, -1, -1}}) {
        SCOPED_TRACE(c.released_at);
        Driving d;
        Slider& lever = d.Get<Slider>("/Canvas/VehicleControls/Drive/Gear");
        lever.whole_numbers = false; // as if let go part way
        lever.SetValue(c.released_at);
        // Letting go of the lever: this must move the slider itself to the end position and set
        // the gear to match.
        d.Bridge().GearUp();
        EXPECT_FLOAT_EQ(lever.Value(), c.shown);
        EXPECT_EQ(d.Gear(), c.gear);
    }
}

TEST(VehicleControl, ChangingGearWhileTheAcceleratorIsHeldKeepsTheOldDirection)
{
    Driving d;
    d.Bridge().VelocityInput(1);
    d.Get<Slider>("/Canvas/VehicleControls/Drive/Gear").SetValue(-1);
    // The gear follows the slider within a frame, here without GearUp being called.
    d.Frame();
    EXPECT_EQ(d.Gear(), -1);
    // The gear's sign is applied when VelocityInput is called, not each frame, so the throttle
    // keeps the sign it was given in forward gear.
    EXPECT_FLOAT_EQ(d.Truck().throttle, 1);
    // The same pedal value again, now multiplied by gear -1, which turns the throttle to -1.
    d.Bridge().VelocityInput(1);
    d.Frame();
    EXPECT_FLOAT_EQ(d.Truck().throttle, -1);
}

TEST(VehicleControl, StopInputHoldsTheVehicleAndTheSteeringEasesBack)
{
    Driving d;
    d.Bridge().VelocityInput(1);
    d.Bridge().SteerInput(1);
    d.Run(1);
    const float steer = d.Truck().steer;
    d.Bridge().StopInput(1);
    // Checked with no frame in between: the pedals are set within the StopInput call itself, while
    // the steering waits for the next frame.
    EXPECT_FLOAT_EQ(d.Truck().throttle, 0);
    EXPECT_FLOAT_EQ(d.Truck().brake, 1);
    EXPECT_FLOAT_EQ(d.Truck().handbrake, 1);
    d.Frame();
    // The target is now 0, and the smoothing takes five percent off: from about 0.95 to about
    // 0.91.
    EXPECT_LT(d.Truck().steer, steer);
    EXPECT_GT(d.Truck().steer, 0) << "eased, not cut";
    d.Bridge().StopInput(0);
    EXPECT_FLOAT_EQ(d.Truck().brake, 0);
}

TEST(VehicleControl, TheRoadPrintingMachinesLevelBindsNothingAndStopsSafely)
{
    LevelSession level(4);
    VehicleControl& bridge = level.Get<VehicleControl>("/EventHandling");
    // Neither 1 nor -1: with no vehicle bound to the bridge, no gear is taken up.
    EXPECT_EQ(std::get<int>(bridge.Class().FindField("gear_value")->get(bridge).value), 0);
    // Both calls must get by without a controller to write to.
    bridge.StopInput(1);
    bridge.VelocityInput(1);
    level.Run(0.5f);
    // The truck is inactive in this level but can still be looked up, so its throttle shows
    // whether the bridge reached it.
    EXPECT_FLOAT_EQ(level.Get<VehicleController>(kTruck).throttle, 0)
        << "the switched-off truck is never driven";
}

TEST(VehicleControl, TheVehiclesOwnKeyboardInputIsSwitchedOff)
{
    LevelSession level(0);
    EXPECT_FALSE(level.Get<VehicleKeyboardInput>(kTruck).Enabled());
    // The key is held for half a second. With the component switched on, this is what would move
    // the throttle.
    Input::SetKey("w", true);
    level.Run(0.5f);
    EXPECT_FLOAT_EQ(level.Get<VehicleController>(kTruck).throttle, 0);
    // Key states outlive the session, so the key is let go for the tests that follow.
    Input::SetKey("w", false);
}

TEST(TownEdge, FullThrottleStraightAheadEndsAtTheWallNotOffTheWorldAndTheHitShakesTheDevice)
{
    Driving d;
    d.Bridge().VelocityInput(1);
    // lowest starts above any height expected of the truck, so the first frame replaces it.
    float farthest = 0, lowest = 10;
    // Forty seconds at 60 frames a second, enough to reach the wall and go on pushing against it.
    for (int i = 0; i < 40 * 60; ++i) {
        // Three seconds in, before the wall is reached. Zero here means that the shakes counted at
        // the end come from the later part of the drive.
        if (i == 3 * 60) {
            EXPECT_EQ(Device::Vibrations(), 0) << "driving away on the road shakes nothing";
        }
        d.Frame();
        const glm::vec3 at = d.At(kTruck).Transform().Position();
        // The larger of the distances along x and z, not the straight-line distance, so the bound
        // of 155 describes a square around the origin.
        farthest = std::max({farthest, std::abs(at.x), std::abs(at.z)});
        lowest = std::min(lowest, at.y);
    }
    EXPECT_LT(farthest, 155) << "inside the town";
    EXPECT_GT(lowest, 0) << "on the ground";
    EXPECT_GE(Device::Vibrations(), 1) << "the wall was hit";
    // Pushing on for many of the 2400 frames would give far more than 6 if each frame of contact
    // shook the device.
    EXPECT_LE(Device::Vibrations(), 6) << "a shake a knock, not one a frame while it pushes on";
}

TEST(VehicleRecovery, ALostVehicleIsPutBackOnTheNearestRoadAfterThreeSeconds)
{
    struct Case
    {
        const char* what;
        glm::vec3 at;
        glm::vec3 euler;
        bool put_back;
    };
    // Three ways of being lost and one that is not: standing upright off the road must be left
    // alone, or the player could not leave the street.
    for (const Case& c : {Case{"below the ground", {-30, -20, 6}, {0, 0, 0}, true},
                          Case{"on its roof", {-30, 1.5f, 6}, {0, 90, 180}, true},
                          Case{"on its side", {-30, 1.5f, 6}, {0, 0, 90}, true},
                          Case{"upright on the grass", {-30, 0.9f, 30}, {0, 0, 0}, false}}) {
        SCOPED_TRACE(c.what);
        Driving d;
        d.Run(0.5f);
        Transform& t = d.At(kTruck).Transform();
        t.SetPosition(c.at);
        t.SetRotation(Transform::FromEuler(c.euler));
        // Looks for the log line with x and height fixed but z left open, because either lane of
        // the street may be chosen.
        auto said = [&] {
            return std::any_of(d.Lines().begin(), d.Lines().end(), [](const std::string& l) {
                return l.find("Vehicle put back on the road at (-30.0, 0.9, ") != std::string::npos;
            });
        };
        // The limit is bracketed: nothing may happen by 2.5 s, and by 3.5 s the vehicle must be
        // back.
        d.Run(2.5f);
        EXPECT_FALSE(said()) << "not before 3 s";
        d.Run(1);
        EXPECT_EQ(said(), c.put_back);
        // What follows describes a vehicle that has been set down, so the one left on the grass is
        // done here.
        if (!c.put_back)
            continue;
        // The nearest road is the street through z 0; set down in a lane of it, along it.
        d.Run(0.5f);
        EXPECT_NEAR(t.Position().x, -30, 0.5f);
        // The sign depends on which way the vehicle faced, giving the lane at 2.5 or at -2.5; the
        // same goes for its forward direction along x.
        EXPECT_NEAR(std::abs(t.Position().z), 2.5f, 0.3f);
        EXPECT_NEAR(std::abs(t.Forward().x), 1, 0.01f);
        EXPECT_GT(t.Up().y, 0.99f) << "upright";
        EXPECT_LT(std::abs(d.Truck().Speed()), 1) << "at rest";
    }
}

TEST(VehicleRecovery, TheLaneIsOnTheRightOfTheWayTheVehicleFaced)
{
    Driving d;
    const auto& recovery = d.Get<VehicleRecovery>("/EventHandling");
    struct Case
    {
        // forward need not be exact or of unit length: (0.2, 0, -1) is mostly south and must be
        // taken as south.
        glm::vec3 at, forward, place;
        float yaw;
    };
    // As the spawn points and the work sites lie: north on x + 2.5, west on z + 2.5.
    for (const Case& c : {Case{{3, 0, -60}, {0, 0, 1}, {2.5f, 0.9f, -60}, 0},
                          Case{{-1, 0, -60}, {0.2f, 0, -1}, {-2.5f, 0.9f, -60}, 180},
                          Case{{-50, 0, 1}, {-1, 0, 0.3f}, {-50, 0.9f, 2.5f}, 270},
                          Case{{50, 0, -3}, {1, 0, 0}, {50, 0.9f, -2.5f}, 90},
                          Case{{0, 0, 170}, {0, 0, 1}, {2.5f, 0.9f, 150}, 0}}) {
        // Yaw runs clockwise from north: 0 north, 90 east, 180 south, 270 west. So (-1, 0, -60)
        // facing south gets x -2.5 and yaw 180. In the last case z 170 lies past the road's end
        // and is brought back to 150.
        const auto [place, yaw] = recovery.NearestLane(c.at, c.forward);
        EXPECT_NEAR(glm::distance(place, c.place), 0, 1e-3f) << c.at.x << " " << c.at.z;
        EXPECT_NEAR(yaw, c.yaw, 1e-3f);
    }
}

TEST(VehicleLamps, TheBrakeLampsLightWhileBrakingAndTheReversingLampsWhileTheLeverIsInReverse)
{
    Driving d;
    d.Run(1); // settled on its wheels
    Slider& lever = d.Get<Slider>("/Canvas/VehicleControls/Drive/Gear");
    // Moves the lever and lets it go, as a player would, so that both the slider and the gear are
    // settled before the next press.
    auto gear = [&](float way) {
        lever.SetValue(way);
        d.Bridge().GearUp();
    };
    struct Case
    {
        const char* what;
        std::function<void()> press;
        bool brake_lit, reverse_lit;
    };
    // The cases are steps of one drive in a single session: each press adds to what is still held
    // from those before. Moving one changes what the later ones test; for example, the accelerator
    // stays down through the first braking.
    const Case cases[] = {
        {"at rest, no pedal", [] {}, false, false},
        {"accelerating", [&] { d.Bridge().VelocityInput(1); }, false, false},
        {"braking", [&] { d.Bridge().BrakeInput(1); }, true, false},
        {"brake let go", [&] { d.Bridge().BrakeInput(0); }, false, false},
        {"the lever thrown, accelerator let go", [&] { gear(-1), d.Bridge().VelocityInput(0); }, false, true},
        {"backing up", [&] { d.Bridge().VelocityInput(1); }, false, true},
        {"braking in reverse", [&] { d.Bridge().BrakeInput(1); }, true, true},
        {"forwards again", [&] { d.Bridge().BrakeInput(0), d.Bridge().VelocityInput(0), gear(1); }, false,
         false},
        {"held for the job", [&] { d.Bridge().StopInput(1); }, true, false},
        {"let go", [&] { d.Bridge().StopInput(0); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.press();
        // Time for the lamps to follow the pedals.
        d.Run(0.3f);
        // The brake lamp follows the brake, including the one StopInput puts on, while the
        // reversing lamp follows the lever even at rest. That is why both can be lit at once.
        EXPECT_EQ(d.Active(std::string(kTruck) + "/RearLamps/Brake"), c.brake_lit);
        EXPECT_EQ(d.Active(std::string(kTruck) + "/RearLamps/Reverse"), c.reverse_lit);
        EXPECT_TRUE(d.Active(std::string(kTruck) + "/RearLamps/ReverseLensL")) << "the lenses always show";
    }
}

TEST(ExhaustPuffs, TheSmokeThickensWithTheThrottleAndPuffsOnlyWhenPullingAway)
{
    Driving d;
    d.Run(1.5f); // settled, idling
    const auto& smoke = d.Get<ParticleSystem>(std::string(kTruck) + "/Exhaust");
    // Reads the rate at the time of each call, as it changes with the throttle.
    auto rate = [&] { return smoke.rate; };
    EXPECT_FLOAT_EQ(rate(), 2) << "a trickle at idle";
    EXPECT_TRUE(smoke.effect) << "only a look";

    // The count just before the throttle opens, from which the puff is measured.
    const size_t idling = smoke.Particles().size();
    d.Bridge().VelocityInput(1);
    // Two frames and not one, as the exhaust may update before the new throttle reaches the
    // controller.
    d.Frame();
    d.Frame();
    EXPECT_FLOAT_EQ(rate(), 16) << "full throttle";
    // A puff is at least 12 particles at once, which the ordinary stream could not give in two
    // frames.
    EXPECT_GE(smoke.Particles().size(), idling + 12 - 1) << "a puff pulling away (one idle particle may die)";

    d.Run(2);
    ASSERT_GT(d.Truck().Speed(), 10);
    d.Bridge().VelocityInput(0);
    d.Frame();
    d.Frame(); // the bridge may write the throttle after the exhaust read it
    EXPECT_FLOAT_EQ(rate(), 2) << "throttle closed";
    d.Run(2);
    // The case needs a truck still rolling with its throttle closed. At rest, opening up would
    // rightly give a puff.
    ASSERT_GT(d.Truck().Speed(), 2);
    const size_t rolling = smoke.Particles().size();
    d.Bridge().VelocityInput(1);
    d.Frame();
    d.Frame();
    // Room for the ordinary stream, far short of the 12 of a puff.
    EXPECT_LE(smoke.Particles().size(), rolling + 2) << "no puff opening up while rolling";

    d.Bridge().VelocityInput(0);
    d.Bridge().BrakeInput(1);
    // Long enough to come to rest before the lever is thrown.
    d.Run(5);
    d.Get<Slider>("/Canvas/VehicleControls/Drive/Gear").SetValue(-1);
    d.Bridge().GearUp();
    d.Bridge().BrakeInput(0);
    // Pressed after the lever is in reverse, so that the throttle gets the sign of the new gear.
    d.Bridge().VelocityInput(1);
    d.Frame();
    d.Frame();
    EXPECT_FLOAT_EQ(d.Truck().throttle, -1);
    // The throttle is -1 here, so the rate has to go by its size and not by its sign.
    EXPECT_FLOAT_EQ(rate(), 16) << "full throttle in reverse too";
}

TEST(Flasher, TheTrucksBeaconFlashesHalfOfEachPeriodInGameTime)
{
    Driving d;
    const std::string lamp = std::string(kTruck) + "/Beacon/Lit";
    // The lengths of the runs of lit and dark frames, over three periods of 0.8 s at 60 frames a second.
    std::vector<int> runs;
    bool last = d.Active(lamp);
    int length = 0;
    // 144 frames are 2.4 s, three periods of 48 frames, each with 24 lit and 24 dark.
    for (int frame = 0; frame < 144; ++frame) {
        d.Frame();
        const bool lit = d.Active(lamp);
        // A run is stored when the lamp changes, so the one cut off by the end of the loop is left
        // out of the list.
        if (lit != last) {
            runs.push_back(length);
            length = 0;
            last = lit;
        }
        ++length;
    }
    // Six half periods fit into the count, so at least five changes must be seen. This also keeps
    // a lamp that does not flash from passing with an empty list.
    ASSERT_GE(runs.size(), 5u);
    for (size_t k = 1; k < runs.size(); ++k) // the first run started before the count
        EXPECT_NEAR(runs[k], 24, 1) << "run " << k;

    Time::SetTimeScale(0);
    // Lit or dark, whichever it happens to be; it must stay that way for 60 frames, longer than a
    // whole period.
    const bool held = d.Active(lamp);
    for (int frame = 0; frame < 60; ++frame) {
        d.Frame();
        EXPECT_EQ(d.Active(lamp), held) << "paused, frame " << frame;
    }
    // The time scale outlives the session, and left at 0 it could hold game time still for later
    // tests.
    Time::SetTimeScale(1);
}
