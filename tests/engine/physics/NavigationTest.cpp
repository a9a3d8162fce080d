/*
 * Moves agents and walkers through simulated seconds and compares where they end up with speed
 * times time. The navigation agent goes through a list of waypoints, which may loop or hold
 * destroyed objects, and can be stopped and resumed between runs. The walking controller heads for
 * a single target, halts short of it and switches the "Walking" flag of the animator on the same
 * object.
 */
#include "engine/anim/Animation.h"
#include "engine/physics/NavigationAgent.h"
#include "engine/physics/WalkingController.h"
#include "engine/reflect/Binder.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

TEST(NavigationAgent, FollowsItsRouteAndStopsAndResumesOnIt)
{
    TestScene t;
    GameObject& a = t.Object("A");
    GameObject& b = t.Object("B");
    a.Transform().SetPosition({10, 0, 0});
    b.Transform().SetPosition({10, 0, 10});
    GameObject& car = t.Object("Car");
    NavigationAgent& agent = car.AddComponent<NavigationAgent>();
    agent.waypoints = {a, b};
    agent.speed = 5;

    // At 5 m/s one second covers half of the 10 m to A. The steps below carry on from here, so
    // changing one run's length shifts the later numbers.
    t.Run(1);
    EXPECT_NEAR(car.Transform().Position().x, 5, 0.01f);
    EXPECT_NEAR(car.Transform().EulerAngles().y, 90, 0.1f) << "facing the way it goes";
    agent.Stop();
    t.Run(2);
    EXPECT_NEAR(car.Transform().Position().x, 5, 0.01f);
    EXPECT_TRUE(agent.IsStopped());
    agent.Resume();
    // The two seconds spent stopped don't count. These 10 m are 5 to reach A and 5 along z towards
    // B.
    t.Run(2);
    EXPECT_NEAR(car.Transform().Position().x, 10, 0.01f);
    EXPECT_NEAR(car.Transform().Position().z, 5, 0.01f) << "turned the corner at A";
    EXPECT_EQ(agent.NextWaypoint(), 1u);
    // 15 m more: 5 to B, then 10 of the 14.1 m straight back to A, so A is still the next
    // waypoint.
    t.Run(3);
    EXPECT_EQ(agent.NextWaypoint(), 0u) << "loops back to A";
}

TEST(NavigationAgent, PassesDestroyedWaypointsAndStopsAtTheEndWithoutLooping)
{
    TestScene t;
    GameObject& gone = t.Object("Gone");
    GameObject& end = t.Object("End");
    end.Transform().SetPosition({0, 0, 3});
    GameObject& car = t.Object("Car");
    NavigationAgent& agent = car.AddComponent<NavigationAgent>();
    agent.waypoints = {gone, end};
    agent.loop = false;
    // Destroyed before the first step, so the route begins with a handle to an object that is
    // gone.
    Engine::Current().Destroy(gone);
    t.Run(2);
    EXPECT_NEAR(car.Transform().Position().z, 3, 1e-4);
}

TEST(WalkingController, WalksToItsTargetAndFollowsANewOne)
{
    TestScene t;
    GameObject& spot = t.Object("Spot");
    spot.Transform().SetPosition({0, 0, 7});
    GameObject& back = t.Object("Back");
    back.Transform().SetPosition({-4, 3, 0});
    GameObject& worker = t.Object("Worker");
    WalkingController& walk = worker.AddComponent<WalkingController>();
    const Animator& clips = worker.AddComponent<Animator>();
    // Having no target doesn't count as having arrived.
    EXPECT_FALSE(walk.Arrived());
    t.Run(1);
    EXPECT_EQ(worker.Transform().Position(), glm::vec3(0)) << "no target: stands";
    EXPECT_FALSE(clips.GetBool("Walking"));

    walk.SetTarget(&spot);
    t.Run(1);
    EXPECT_TRUE(walk.IsWalking());
    EXPECT_TRUE(clips.GetBool("Walking")) << "its walk clip plays";
    EXPECT_NEAR(worker.Transform().Position().z, 1.4f, 0.01f);
    t.Run(5);
    EXPECT_TRUE(walk.Arrived());
    EXPECT_FALSE(walk.IsWalking());
    EXPECT_FALSE(clips.GetBool("Walking")) << "and stops where it stands";
    EXPECT_NEAR(worker.Transform().Position().z, 7 - walk.stop_distance, 0.01f);

    walk.SetTarget(&back);
    t.Run(10);
    EXPECT_TRUE(walk.Arrived());
    EXPECT_NEAR(worker.Transform().Position().y, 0, 1e-5) << "walks on the ground plane";
    // It sets off from z = 6.7, 0.3 short of the spot, towards (-4, 0), so it faces 180 + atan(4 /
    // 6.7), about 211 degrees. The target's height of 3 m plays no part.
    EXPECT_NEAR(worker.Transform().EulerAngles().y, 180 + glm::degrees(std::atan2(4.0f, 7.0f - 0.3f)), 0.5f);
}
