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
        truck = &Truck({0, 0.9f, 0});
        Steps(180);
    }
    Transform& Place() { return truck->Owner().Transform(); }
    // Seconds of full throttle until `speed` km/h, or -1 within `limit`.
    float SecondsTo(float speed, float limit = 30)
    {
        for (int i = 0; i < limit * 60; ++i) {
            Steps(1);
            if (truck->Speed() >= speed)
                return (i + 1) / 60.0f;
        }
        return -1;
    }
    // One step with the throttle on below `kmh` and off above it, as a driver keeps a pace.
    void StepAt(float kmh)
    {
        truck->throttle = truck->Speed() < kmh ? 1.0f : 0.0f;
        Steps(1);
    }
    // Degrees it has turned right of straight ahead (+z).
    float Heading() { return glm::degrees(std::atan2(Place().Forward().x, Place().Forward().z)); }
};

// The steering buttons as the driving bridge eases them: 5 percent of the way
// to the button's value each frame.
struct SteerButton
{
    float eased = 0;
    float Press(float value) { return eased += (value - eased) * 0.05f; }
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

TEST(Vehicle, ItsLockNarrowsWithSpeedSoTheButtonsSteerAlikeCreepingAndCruising)
{
    // Right held for 1 s and 1.1 s at a steady pace; the lock then at that pace.
    struct Case
    {
        float kmh;
        float lock;                        // degrees
        float heading_low, heading_high;   // degrees turned after 1 s
        float sideways_low, sideways_high; // m moved right after 1.1 s
    };
    const Case cases[] = {
        {5, 36.0f, 8, 12, 0.3f, 0.6f},   // creeping: full lock, as far as it goes in a metre and a half
        {30, 13.8f, 14, 21, 1.2f, 2.0f}, // about half a lane, where full lock crossed the road
        {50, 5.0f, 7, 11, 0.9f, 1.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kmh << " km/h");
        Yard y;
        y.truck->throttle = 1;
        ASSERT_GT(y.SecondsTo(c.kmh), 0);
        const glm::vec3 from = y.Place().Position();
        SteerButton right;
        float heading = 0;
        for (int frame = 1; frame <= 66; ++frame) {
            y.truck->steer = right.Press(1);
            y.StepAt(c.kmh);
            if (frame == 60)
                heading = y.Heading();
        }
        EXPECT_GT(heading, c.heading_low);
        EXPECT_LT(heading, c.heading_high);
        const float sideways = y.Place().Position().x - from.x;
        EXPECT_GT(sideways, c.sideways_low);
        EXPECT_LT(sideways, c.sideways_high);

        EXPECT_NEAR(y.truck->LockAt(c.kmh), c.lock, 0.05f);
        y.truck->steer = 1;
        for (int i = 0; i < 180; ++i)
            y.StepAt(c.kmh);
        EXPECT_NEAR(y.truck->WheelAngle(), c.lock, 0.3f) << "the wheels at the lock of that pace";
    }
}

TEST(Vehicle, AFullLockTurnIsTightAtWalkingPaceAndKeepsToItsGripAtSpeed)
{
    for (const float kmh : {5.0f, 30.0f, 50.0f}) {
        SCOPED_TRACE(testing::Message() << kmh << " km/h");
        Yard y;
        y.truck->throttle = 1;
        ASSERT_GT(y.SecondsTo(kmh), 0);
        y.truck->steer = 1;
        for (int i = 0; i < 120; ++i)
            y.StepAt(kmh);
        const glm::vec3 from = y.Place().Position();
        const float heading = y.Heading();
        float travelled = 0;
        glm::vec3 last = from;
        for (int i = 0; i < 60; ++i) {
            y.StepAt(kmh);
            travelled += glm::length(y.Place().Position() - last);
            last = y.Place().Position();
        }
        const float turned = glm::radians(std::remainder(y.Heading() - heading, 360.0f));
        ASSERT_GT(turned, 0) << "to the right";
        const float radius = travelled / turned, metres = kmh / 3.6f;
        if (kmh < 10)
            EXPECT_NEAR(radius, y.truck->wheel_base / std::tan(glm::radians(y.truck->max_steer_angle)), 0.5f)
                << "a tight spot's turning circle";
        else
            EXPECT_NEAR(metres * metres / radius, y.truck->steer_grip, 0.5f) << "m/s² sideways";
        EXPECT_GT(y.Place().Up().y, 0.97f);
    }
}

TEST(Vehicle, TheWheelsTurnAtOnceAtAStandstillAndTrailTheInputAtSpeed)
{
    Yard y;
    y.truck->steer = 1;
    y.Steps(1);
    EXPECT_FLOAT_EQ(y.truck->WheelAngle(), y.truck->max_steer_angle) << "full lock in one step";
    y.truck->steer = -0.5f;
    y.Steps(1);
    EXPECT_FLOAT_EQ(y.truck->WheelAngle(), -y.truck->max_steer_angle / 2);

    y.truck->steer = 0;
    y.truck->throttle = 1;
    ASSERT_GT(y.SecondsTo(54), 0);
    EXPECT_NEAR(y.truck->WheelAngle(), 0, 0.01f);
    const float lock = y.truck->LockAt(y.truck->Speed());
    y.truck->steer = 1;
    y.Steps(16); // the lag at 54 km/h: 0.3 s at top speed, 60 km/h
    EXPECT_NEAR(y.truck->WheelAngle(), lock * (1 - std::exp(-1.0f)), 0.1f * lock) << "63 percent of the way";
    y.Steps(90);
    EXPECT_NEAR(y.truck->WheelAngle(), y.truck->LockAt(y.truck->Speed()), 0.1f);
}

TEST(Vehicle, AtWalkingPaceItDrivesUpOntoAKerbAndOn)
{
    // The town's pavement (0.12 m) and the old footing by an excavator's bay (0.13 m),
    // met square on and at an angle, so its wheels meet the kerb together or one by one.
    for (const float height : {0.12f, 0.13f})
        for (const float angle : {0.0f, 40.0f}) {
            SCOPED_TRACE(testing::Message() << height << " m kerb at " << angle << " degrees");
            Yard y;
            const float rest = y.Place().Position().y;
            GameObject& pavement = y.Box("Pavement", {0, height / 2, 40}, {60, height, 60});
            pavement.Transform().SetEulerAngles({0, angle, 0});
            const glm::vec3 edge = pavement.Transform().Position() - pavement.Transform().Forward() * 30.0f;
            y.truck->throttle = 1;
            ASSERT_GT(y.SecondsTo(5), 0);
            float slowest = 5;
            float across = 0; // m past the kerb along its normal
            for (int i = 0; i < 60 * 15 && across < 8; ++i) {
                y.StepAt(5);
                across = glm::dot(y.Place().Position() - edge, pavement.Transform().Forward());
                slowest = std::min(slowest, y.truck->Speed());
            }
            EXPECT_GE(across, 8) << "all of it on the pavement";
            EXPECT_GT(slowest, 3) << "it rolls up, never stopped dead";
            y.Steps(60);
            EXPECT_NEAR(y.Place().Position().y, rest + height, 0.03f) << "riding on the pavement";
            EXPECT_GT(y.Place().Up().y, 0.99f);
        }
}
