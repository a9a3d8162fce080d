/*
 * Checks how far a wheel has rolled and where it points, read both from the wheel's own figures
 * and from its object's transform. The wheels hang as children under a vehicle that is moved by
 * hand, by a navigation agent or by the physics controller. Roll has to come from the vehicle's
 * movement along its forward axis, and yaw from the angle to which the controller has turned its
 * wheels.
 */
#include "engine/physics/NavigationAgent.h"
#include "engine/physics/VehicleWheel.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

namespace {

// Degrees a wheel of `radius` rolls over `metres`, as read back (0..360).
float RollOver(float metres, float radius)
{
    // Distance over radius is the angle in radians: 1.5 m on a 0.4 m wheel is 3.75, or 214.9
    // degrees. fmod keeps the sign, so rolling back 0.5 m gives -71.6, which is brought into range
    // as 288.4.
    const float degrees = std::fmod(glm::degrees(metres / radius), 360.0f);
    return degrees < 0 ? degrees + 360 : degrees;
}

} // namespace

TEST(VehicleWheel, RollsByTheDistanceAlongItsVehiclesForwardAxisOverItsRadius)
{
    struct Case
    {
        const char* what;
        float ahead, across; // m moved in one frame, along the car and across it
        float roll;
    };
    // Sideways movement adds no roll. A jump of 40 m in one frame counts as being placed
    // elsewhere, not as driving, and leaves the wheel as it was.
    const Case cases[] = {
        {"forwards", 1.5f, 0, RollOver(1.5f, 0.4f)},
        {"backwards", -0.5f, 0, RollOver(-0.5f, 0.4f)},
        {"forwards and across", 1.0f, 0.8f, RollOver(1.0f, 0.4f)},
        {"across alone", 0, 2.0f, 0},
        {"put somewhere else", 40.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestScene t;
        GameObject& car = t.Object("Car");
        car.AddComponent<NavigationAgent>(); // no route: it stands until moved
        // Turned off the world's axes, so that a roll measured along world z instead of the car's
        // forward axis would fail.
        car.Transform().SetEulerAngles({0, 30, 0});
        GameObject& hub = t.Object("Wheel");
        hub.SetParent(&car, false);
        VehicleWheel& wheel = hub.AddComponent<VehicleWheel>();
        wheel.radius = 0.4f;
        // Gives the wheel a frame at the starting place, so the move below is the difference
        // between two frames.
        t.Step();
        const Transform& at = car.Transform();
        car.Transform().SetPosition(at.Position() + at.Forward() * c.ahead + at.Right() * c.across);
        t.Step();
        EXPECT_NEAR(wheel.Roll(), c.roll, 0.01f);
        // The cosine is the same for a roll either way, so this only shows that the wheel's
        // transform has turned by that much. The direction is checked through Roll above.
        EXPECT_NEAR(glm::dot(hub.Transform().Up(), at.Up()), std::cos(glm::radians(c.roll)), 1e-4f)
            << "turned about the axle";
    }
}

TEST(VehicleWheel, RollsWithATrafficCarAlongItsRoute)
{
    TestScene t;
    GameObject& end = t.Object("End");
    end.Transform().SetPosition({100, 0, 0});
    GameObject& car = t.Object("Car");
    NavigationAgent& agent = car.AddComponent<NavigationAgent>();
    agent.waypoints = {end};
    agent.speed = 6;
    GameObject& hub = t.Object("Wheel");
    hub.SetParent(&car, false);
    VehicleWheel& wheel = hub.AddComponent<VehicleWheel>();
    wheel.radius = 0.3f;
    t.Run(1);
    // The first frame turns it to face its route; it rolls from there.
    const float went = car.Transform().Position().x;
    // About 6 m on a 0.3 m wheel is 20 radians, three full turns and some 66 degrees. The expected
    // roll uses the distance really covered, so a slightly short first frame doesn't matter.
    EXPECT_NEAR(wheel.Roll(), RollOver(went, 0.3f), 0.05f);
    EXPECT_GT(went, 5.8f);
}

TEST(VehicleWheel, FrontWheelPointsWhereTheControllerSteersAndRearWheelStaysStraight)
{
    PhysicsFixture f;
    for (int x = -1; x <= 1; ++x)
        for (int z = -1; z <= 1; ++z)
            f.Box("Ground", {300.0f * x, -0.5f, 300.0f * z}, {300, 1, 300});
    VehicleController& truck = f.Truck({0, 0.9f, 0});
    auto wheel = [&](const char* name, bool steers) -> VehicleWheel& {
        GameObject& hub = f.t.Object(name);
        hub.SetParent(&truck.Owner(), false);
        hub.Transform().SetLocalPosition({1, -0.25f, steers ? 1.7f : -1.7f});
        VehicleWheel& w = hub.AddComponent<VehicleWheel>();
        w.steers = steers;
        return w;
    };
    VehicleWheel& front = wheel("Front", true);
    VehicleWheel& rear = wheel("Rear", false);
    // Lets the truck drop and settle on its suspension before it drives.
    f.Steps(120);
    truck.throttle = 0.4f;
    for (const float steer : {1.0f, -0.5f, 0.0f}) {
        SCOPED_TRACE(testing::Message() << "steer " << steer);
        truck.steer = steer;
        f.Steps(60);
        if (steer != 0) {
            // Without this the comparison below would also pass if neither the controller nor the
            // wheel had turned at all.
            EXPECT_GT(std::fabs(truck.WheelAngle()), 5) << "the controller turned its wheels";
        }
        EXPECT_FLOAT_EQ(front.Yaw(), truck.WheelAngle());
        EXPECT_EQ(rear.Yaw(), 0);
        // The wheel's axle in the truck (rolling leaves it be): turned right for a positive angle.
        const glm::vec3 axle = glm::inverse(truck.Owner().Transform().Rotation()) *
                               front.Owner().Transform().Rotation() * glm::vec3(1, 0, 0);
        // A yaw of a degrees takes the x axis to (cos a, 0, -sin a), hence the minus before z.
        // Taking out the truck's own rotation first leaves only the wheel's angle within it.
        EXPECT_NEAR(glm::degrees(std::atan2(-axle.z, axle.x)), truck.WheelAngle(), 0.01f);
    }
    EXPECT_GT(rear.Roll() + front.Roll(), 0) << "both rolled as it drove";
}
