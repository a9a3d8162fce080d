/*
 * Drives a truck over simulated ground and checks speed, heading, braking and knocks against
 * ranges, not exact values. Each test builds its own yard, sets the controller's throttle, brake
 * or steer, and advances the world in steps, 60 to the second. A pedal stays as set until the test
 * changes it, so the order of setting and stepping decides what is measured.
 */
#include "engine/reflect/Binder.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

namespace {
// The repair truck on a flat yard, settled on its wheels.
struct Yard : PhysicsFixture
{
    VehicleController* truck = nullptr;
    Yard()
    {
        // Tiles, as a town's ground is laid: Bullet's rays lose precision on
        // single boxes a kilometre or more across.
        for (int x = -2; x <= 2; ++x)
            for (int z = -2; z <= 2; ++z)
                Box("Ground", {300.0f * x, -0.5f, 300.0f * z}, {300, 1, 300});
        // The tiles are 1 thick and centred at -0.5, so the ground's top is y = 0. The 180 steps
        // give the truck 3 seconds to settle; without them the first readings would include the
        // drop.
        truck = &Truck({0, 0.9f, 0});
        Steps(180);
    }
    Transform& Place() { return truck->Owner().Transform(); }
    // Seconds of full throttle until `speed` km/h, or -1 within `limit`.
    float SecondsTo(float speed, float limit = 30)
    {
        // The caller sets the throttle beforehand. The truck is still moving on return, so a test
        // carries on from that speed.
        for (int i = 0; i < limit * 60; ++i) {
            Steps(1);
            if (truck->Speed() >= speed)
                return (i + 1) / 60.0f;
        }
        return -1;
    }
};
} // namespace

TEST(Vehicle, StandsStillOnItsWheels)
{
    Yard y;
    EXPECT_NEAR(y.truck->Speed(), 0, 0.5f);
    EXPECT_GT(y.Place().Position().y, 0.6f) << "held up by the suspension, not lying on its body";
    EXPECT_NEAR(y.Place().Up().y, 1, 1e-3);
}

TEST(Vehicle, SpeedsUpLikeAHeavyTruckAndTopsOutNearSixty)
{
    Yard y;
    y.truck->throttle = 1;
    const float to_40 = y.SecondsTo(40);
    EXPECT_GT(to_40, 4);
    EXPECT_LT(to_40, 6.5f);
    y.Steps(60 * 20);
    EXPECT_GT(y.truck->Speed(), 55);
    EXPECT_LE(y.truck->Speed(), 61);
    EXPECT_GT(y.Place().Forward().z, 0.99f) << "straight ahead";
}

TEST(Vehicle, FullBrakeStopsFromFortyWithinTenMetres)
{
    Yard y;
    y.truck->throttle = 1;
    // SecondsTo gives -1 if the speed is never reached; the test then ends here instead of
    // measuring a stop from some lower speed.
    ASSERT_GT(y.SecondsTo(40), 0);
    y.truck->throttle = 0;
    y.truck->brake = 1;
    // Distance counts from the moment the brake goes on. 40 km/h is 11.1 m/s, so stopping within
    // 10 m takes about 6.2 m/s per second on average.
    const glm::vec3 from = y.Place().Position();
    y.Steps(300);
    EXPECT_NEAR(y.truck->Speed(), 0, 0.5f);
    EXPECT_LT(glm::length(y.Place().Position() - from), 10);
    y.Steps(120);
    EXPECT_LT(glm::length(y.Place().Position() - from), 10) << "and stays stopped";
}

TEST(Vehicle, LettingGoOfThePedalSlowsItToWalkingPaceInAboutNineSeconds)
{
    Yard y;
    y.truck->throttle = 1;
    ASSERT_GT(y.SecondsTo(50), 0);
    y.truck->throttle = 0;
    float seconds = 0;
    // The cap of 40 seconds ends the loop if the truck never slows; the upper bound below then
    // fails.
    while (y.truck->Speed() > 5 && seconds < 40)
        y.Steps(1), seconds += 1 / 60.0f;
    EXPECT_GT(seconds, 7.5f) << "an engine brake, not a brake";
    EXPECT_LT(seconds, 10.5f);
    y.Steps(600);
    EXPECT_NEAR(y.truck->Speed(), 0, 0.5f) << "and comes to rest";
}

TEST(Vehicle, ReversesWithANegativeSpeedAndASlowerLimit)
{
    Yard y;
    y.truck->throttle = -1;
    y.Steps(600);
    EXPECT_LT(y.truck->Speed(), -15);
    EXPECT_GE(y.truck->Speed(), -21);
    EXPECT_LT(y.Place().Position().z, -10);
}

TEST(Vehicle, SteersRightAndStaysUprightAtFullLockAndTopSpeed)
{
    Yard y;
    y.truck->throttle = 1;
    ASSERT_GT(y.SecondsTo(57), 0);
    y.truck->steer = 1;
    float lowest_up = 1;
    // The heading is read after half a second, before a long turn at full lock can swing it round
    // to any direction.
    for (int i = 0; i < 30; ++i) {
        y.Steps(1);
        lowest_up = std::min(lowest_up, y.Place().Up().y);
    }
    EXPECT_GT(y.Place().Forward().x, 0.05f) << "turned towards +x, its right";
    for (int i = 0; i < 600; ++i) {
        y.Steps(1);
        lowest_up = std::min(lowest_up, y.Place().Up().y);
    }
    EXPECT_GT(lowest_up, 0.9f);
}

TEST(Vehicle, KeyboardInputDrivesTheController)
{
    Yard y;
    y.truck->Owner().AddComponent<VehicleKeyboardInput>();
    Input::SetKey("w", true);
    Input::SetKey("d", true);
    y.Steps(1);
    EXPECT_EQ(y.truck->throttle, 1);
    EXPECT_EQ(y.truck->steer, 1);
    Input::SetKey("w", false);
    Input::SetKey("s", true);
    Input::SetKey("space", true);
    y.Steps(1);
    EXPECT_EQ(y.truck->throttle, -1);
    EXPECT_EQ(y.truck->brake, 1);
}

TEST(Vehicle, AKnockIsTheSpeedItsBodyChangedByInAHitAndTakingItClearsIt)
{
    Yard y;
    y.Box("Wall", {0, 1.5f, 30}, {20, 3, 1});
    y.truck->throttle = 1;
    float driving = 0, hardest = 0;
    // The knock is taken after every step, so each one counts either for the open run or for the
    // wall, whose near face is at z = 29.5.
    for (int i = 0; i < 60 * 8; ++i) {
        y.Steps(1);
        if (y.Place().Position().z < 20)
            driving = std::max(driving, y.truck->TakeKnock()); // on its wheels, on the flat
        else
            hardest = std::max(hardest, y.truck->TakeKnock());
    }
    EXPECT_LT(driving, 0.2f);
    EXPECT_GT(hardest, 3) << "into the wall at about 30 km/h";
    EXPECT_EQ(y.truck->TakeKnock(), 0) << "taken";
}
