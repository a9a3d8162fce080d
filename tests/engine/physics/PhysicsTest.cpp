/*
 * Runs small scenes through the physics world and checks trigger hooks, ray and sphere casts,
 * resting positions and repeatability. The usual path is to build boxes with PhysicsFixture, give
 * some of them bodies, advance by a number of steps, and then read the transforms or a TriggerLog.
 * Casts can be made without a step in between and still have to see the current placement.
 * Expected positions follow from the box sizes, and tolerances cover the solver's settling.
 */
#include "engine/core/StaticState.h"
#include "engine/io/AssetRegistry.h"
#include "engine/io/SceneLoader.h"
#include "engine/io/StateHash.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/reflect/Binder.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/TempDir.h"

#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Physics, AFastBodyCrossingAThinTriggerEntersAndLeavesOnceOnBothSides)
{
    PhysicsFixture f;
    GameObject& gate = f.Box("Gate", {0, 0, 0}, {4, 4, 0.1f}, true);
    TriggerLog& gate_log = gate.AddComponent<TriggerLog>();
    GameObject& car = f.Box("Car", {0, 0, -10}, {1, 1, 2});
    TriggerLog& car_log = car.AddComponent<TriggerLog>();
    // The gate is 0.1 thick and the car 2 long, so they overlap for just 2.1 units of travel at
    // speed 40. That short contact must give one enter and one exit, to both objects.
    f.Body(car, 1000, false).SetVelocity({0, 0, 40});
    f.Steps(60);
    EXPECT_THAT(gate_log.events, ElementsAre("enter Car", "exit Car"));
    EXPECT_THAT(car_log.events, ElementsAre("enter Gate", "exit Gate"));
    // Well past the gate: a trigger reports the car but does not stop it.
    EXPECT_GT(car.Transform().Position().z, 20);
}

TEST(Physics, StaticSceneryNeverEntersAStaticTriggerButABodyDoes)
{
    PhysicsFixture f;
    f.Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    GameObject& zone = f.Box("Zone", {0, 0, 0}, {3, 3, 3}, true);
    TriggerLog& log = zone.AddComponent<TriggerLog>();
    f.Steps(10);
    // The ground's top is at 0 and the zone reaches down to -1.5, so the two overlap from the
    // start. With no body on either side there is nothing to report.
    EXPECT_THAT(log.events, IsEmpty());

    GameObject& walker = f.Box("Walker", {10, 0.5f, 0}, {0.5f, 1, 0.5f});
    // Kinematic: it goes where its transform is put. 120 moves of -0.2 carry it from x = 10 to
    // -14, right through the zone, which ends at 1.5 on either side.
    f.Body(walker, 1, false, true);
    for (int i = 0; i < 120; ++i) {
        walker.Transform().Translate({-0.2f, 0, 0});
        f.Steps(1);
    }
    EXPECT_THAT(log.events, ElementsAre("enter Walker", "exit Walker"));
}

TEST(Physics, RayCastsSeeSolidCollidersOnlyAndSkipTheIgnoreLayer)
{
    PhysicsFixture f;
    GameObject& ground = f.Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    f.Box("Sensor", {0, 5, 0}, {2, 2, 2}, true);
    GameObject& glass = f.Box("Glass", {0, 3, 0}, {2, 0.2f, 2});
    glass.SetLayer(PhysicsWorld::kIgnoreRaycastLayer);

    // The direction is not of unit length, yet the distance comes out as 10: it is measured in
    // world units, not in multiples of the vector. The sensor and the glass both lie on the way
    // down and are passed.
    auto hit = Physics::Raycast({0, 10, 0}, {0, -2, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Owner(), &ground);
    EXPECT_NEAR(hit->point.y, 0, 1e-3);
    EXPECT_NEAR(hit->distance, 10, 1e-3);
    EXPECT_NEAR(hit->normal.y, 1, 1e-4);
    // A reach of 5 from y = 10 ends at y = 5, far above the ground.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 5));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 1, 0}));

    // A body's collider is hit as itself, where its body is now.
    GameObject& crate = f.Box("Crate", {0, 2, 0}, {1, 1, 1});
    f.Body(crate, 5, false);
    // The crate's top is half its size above its centre: 2 + 0.5. No step has run since it was
    // made, so the cast does not wait for one.
    hit = Physics::Raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Owner(), &crate);
    EXPECT_NEAR(hit->point.y, 2.5f, 1e-3);
    // A hit kept past its object's end says so, rather than pointing at freed memory.
    f.t.engine.Destroy(crate);
    f.t.Step();
    EXPECT_EQ(hit->collider.Get(), nullptr);
}

TEST(Physics, ASphereCastStopsWhereTheBallFirstTouchesSolidScenery)
{
    PhysicsFixture f;
    GameObject& wall = f.Box("Wall", {0, 0, 10}, {4, 4, 1});
    f.Box("Sensor", {0, 0, 5}, {4, 4, 1}, true);
    f.Box("Glass", {0, 0, 7}, {4, 4, 0.2f}).SetLayer(PhysicsWorld::kIgnoreRaycastLayer);

    // The distance is how far the ball's centre travels: the wall's face is at 10 - 0.5 = 9.5,
    // less the radius of 0.5 gives 9. The point is on the wall itself. The sensor and the glass in
    // front are passed, as with rays.
    auto hit = Physics::SphereCast({0, 0, 0}, {0, 0, 3}, 0.5f, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Owner(), &wall);
    EXPECT_NEAR(hit->distance, 9, 1e-3) << "the ball's face meets the wall's at 9.5";
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-3);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3);
    // Stops 0.1 short of the contact at 9.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, {0, 0, 1}, 0.5f, 8.9f));

    // A ray past the wall's edge misses; the ball grazes the edge.
    EXPECT_FALSE(Physics::Raycast({2.4f, 0, 0}, {0, 0, 1}, 20));
    // The wall ends at x = 2, so the ball's centre passes 0.4 outside it. With a radius of 0.5 it
    // meets the edge when it is sqrt(0.25 - 0.16) = 0.3 before the face, at 9.5 - 0.3 = 9.2.
    hit = Physics::SphereCast({2.4f, 0, 0}, {0, 0, 1}, 0.5f, 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.2f, 0.05f)
        << "where the ball first touches the edge, give or take the sweep's tolerance";
}

TEST(Physics, AStaticOnlySphereCastPassesTheBodiesAPlainOneHits)
{
    PhysicsFixture f;
    GameObject& wall = f.Box("Wall", {0, 0, 10}, {4, 4, 1});
    GameObject& crate = f.Box("Crate", {0, 0, 4}, {1, 1, 1});
    f.Body(crate, 5, false);
    GameObject& lift = f.Box("Lift", {0, 0, 6}, {1, 1, 1});
    f.Body(lift, 1, false, true);
    f.Steps(1);

    auto hit = Physics::SphereCast({0, 0, 0}, {0, 0, 1}, 0.4f, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Owner(), &crate);
    // The crate's near face is at 3.5, less the radius of 0.4.
    EXPECT_NEAR(hit->distance, 3.1f, 1e-3);
    // The last argument limits the cast to colliders without a body, so it goes through the crate
    // and the lift to the wall: 9.5 - 0.4 = 9.1.
    hit = Physics::SphereCast({0, 0, 0}, {0, 0, 1}, 0.4f, 20, true);
    ASSERT_TRUE(hit) << "the dynamic crate and the kinematic lift are not scenery";
    EXPECT_EQ(&hit->collider->Owner(), &wall);
    EXPECT_NEAR(hit->distance, 9.1f, 1e-3);
}

TEST(Physics, ATeleportedBodyIsWhereItWasPutOnTheNextStep)
{
    PhysicsFixture f;
    GameObject& crate = f.Box("Crate", {0, 5, 0}, {1, 1, 1});
    f.Body(crate, 10);
    f.Steps(30);
    EXPECT_LT(crate.Transform().Position().y, 4.5f) << "it falls";
    // Moved through the transform while the body is falling. The body has to take over the new
    // place instead of writing its own old one back.
    crate.Transform().SetPosition({20, 50, 3});
    f.Steps(1);
    const glm::vec3 p = crate.Transform().Position();
    EXPECT_NEAR(p.x, 20, 1e-3);
    // The wide tolerance allows for what the crate falls in that one step. Sideways nothing moves
    // it, so x and z are held tight.
    EXPECT_NEAR(p.y, 50, 0.2f);
    EXPECT_NEAR(p.z, 3, 1e-3);
}

TEST(Physics, CollidersAddedToAndBodiesAddedDuringPlayJoinAtTheNextStep)
{
    PhysicsFixture f;
    f.Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    GameObject& brick = f.Box("Brick", {0, 3, 0}, {0.5f, 0.25f, 0.25f});
    f.Steps(30);
    // A collider without a body does not fall, even in mid-air.
    EXPECT_NEAR(brick.Transform().Position().y, 3, 1e-6) << "scenery until it has a body";
    f.Body(brick, 2);
    f.Steps(120);
    // Half of the brick's height of 0.25, above a ground whose top is at 0.
    EXPECT_NEAR(brick.Transform().Position().y, 0.125f, 0.05f) << "fell and rests on the ground";
    EXPECT_EQ(brick.GetComponent<Collider>()->AttachedBody(), brick.GetComponent<RigidBody>());
}

TEST(Physics, DestroyingOrDeactivatingInsideATriggerHookIsSafe)
{
    PhysicsFixture f;
    GameObject& zone = f.Box("Zone", {0, 0, 0}, {3, 3, 3}, true);
    TriggerLog& zone_log = zone.AddComponent<TriggerLog>();
    // Changes both sides of the contact from inside the hook: the ball is destroyed and the zone
    // that is being told about it is switched off.
    zone_log.on_enter = [](TriggerLog& self, Collider& other) {
        Engine::Current().Destroy(other.Owner());
        self.Owner().SetActive(false);
    };
    for (int i = 0; i < 3; ++i) {
        // The balls start 2 apart and fly at the same speed, so the second and third arrive once
        // the zone is already off. They carry logs as well, so there is a listener on both sides
        // of the contact.
        GameObject& ball = f.Box("Ball", {0, 0, -3 - 2.0f * i}, {0.5f, 0.5f, 0.5f});
        ball.AddComponent<TriggerLog>();
        f.Body(ball, 1, false).SetVelocity({0, 0, 20});
    }
    f.Steps(60);
    EXPECT_THAT(zone_log.events, ElementsAre("enter Ball")) << "the zone went inactive at the first";
    EXPECT_EQ(f.world.ColliderCount(), 2u) << "two balls left, the zone switched off";
}

TEST(Physics, ShatteredPiecesDoNotCollideWithEachOther)
{
    PhysicsFixture f;
    f.Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    // Two stacked pieces of one object fall through each other onto the ground.
    GameObject& lower = f.Box("Lower", {0, 1, 0}, {1, 1, 1});
    // Lower reaches up to 1.5 and Upper starts at 1, so they overlap by half a box from the
    // beginning.
    GameObject& upper = f.Box("Upper", {0, 1.5f, 0}, {1, 1, 1});
    f.Body(lower, 1).no_collide_group = 7;
    f.Body(upper, 1).no_collide_group = 7;
    // Both have to end with their centre at 0.5, each standing on the ground. If they collided,
    // Upper would come to rest a box higher, at 1.5. Sharing a group does not stop either from
    // hitting the ground.
    f.Steps(120);
    EXPECT_NEAR(lower.Transform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(upper.Transform().Position().y, 0.5f, 0.05f);
}

namespace {
// Builds a new world on each call and drops 20 crates in a leaning stack, so that they hit each
// other as well as the ground. Mass and spin differ from crate to crate, which makes a change in
// the order of solving show up in the result.
std::vector<glm::vec3> Simulate()
{
    PhysicsFixture f;
    f.Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    std::vector<GameObject*> crates;
    for (int i = 0; i < 20; ++i) {
        GameObject& c = f.Box("Crate", {0.3f * i, 2.0f + 1.1f * i, 0.1f * i}, {1, 1, 1});
        f.Body(c, 1 + i).SetAngularVelocity({0.1f * i, 0, 0});
        crates.push_back(&c);
    }
    f.Steps(600);
    // Positions are copied out, because the crates are gone once the fixture ends.
    std::vector<glm::vec3> positions;
    for (GameObject* c : crates)
        positions.push_back(c->Transform().Position());
    return positions;
}
} // namespace

TEST(Physics, TheSameInputsGiveBitIdenticalPositions)
{
    const std::vector<glm::vec3> first = Simulate();
    const std::vector<glm::vec3> second = Simulate();
    ASSERT_EQ(first.size(), second.size());
    // Compares the bytes, which is stricter than ==: that would take 0.0 and -0.0 as equal. A vec3
    // is three floats with no padding, so no stray bytes are compared. Both runs share a process,
    // so anything the first left behind would show here.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(glm::vec3)), 0);
}

TEST(Physics, AColliderSwitchedOffInsideATriggerSendsNoExit)
{
    PhysicsFixture f;
    GameObject& zone = f.Box("Zone", {0, 0, 0}, {3, 3, 3}, true);
    TriggerLog& log = zone.AddComponent<TriggerLog>();
    GameObject& brick = f.Box("Brick", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    f.Body(brick, 1, false);
    GameObject& other = f.Box("Other", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
    f.Body(other, 1, false);
    f.Steps(2);
    EXPECT_THAT(log.events, ElementsAre("enter Brick", "enter Other")) << "in the order they were enabled";
    // One is switched off and the other destroyed, both while inside the zone. Neither counts as
    // leaving, so the log must stay as it was.
    brick.SetActive(false);
    Engine::Current().Destroy(other);
    f.Steps(5);
    EXPECT_THAT(log.events, ElementsAre("enter Brick", "enter Other"));
    // The brick never moved. Its earlier contact was forgotten when it was switched off, so coming
    // back counts as entering.
    brick.SetActive(true);
    f.Steps(2);
    EXPECT_THAT(log.events, ElementsAre("enter Brick", "enter Other", "enter Brick"))
        << "back in: a new enter";
}

TEST(Physics, AConvexMeshColliderRestsOnItsHull)
{
    PhysicsFixture f;
    f.Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    GameObject& piece = f.t.Object("Piece");
    piece.Transform().SetPosition({0, 2, 0});
    MeshCollider& mesh = piece.AddComponent<MeshCollider>();
    // The eight corners of a box 1 by 0.6 by 1, so the hull's lowest face is 0.3 below the
    // object's centre.
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.3f, 0.3f})
            for (float z : {-0.5f, 0.5f})
                mesh.points.push_back({x, y, z});
    f.Body(piece, 2);
    f.Steps(180);
    // Resting on its lowest face, give or take Bullet's collision margin.
    EXPECT_NEAR(piece.Transform().Position().y, 0.3f, 0.06f);
}

TEST(Physics, PhysicsComponentsComeFromSceneFiles)
{
    PhysicsFixture f;
    // Comes before the scene is read, as the file names the physics components by type.
    RegisterPhysicsComponents();
    TempDir assets;
    assets.Write("scenes/yard.json", R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]},
        {"name": "Truck", "position": [0, 0.9, 0], "components": [
          {"type": "BoxCollider", "fields": {"size": [2.2, 1.2, 5], "center": [0, 0.9, 0]}},
          {"type": "RigidBody", "fields": {"mass": 3000}},
          {"type": "VehicleController", "fields": {"top_speed": 35, "throttle": 1}}],
         "children": [{"name": "Parking", "components": [{"type": "SphereCollider", "fields": {"radius": 0.5, "is_trigger": true}}]}]}]})");
    SceneProblems problems;
    AssetRegistry registry(assets.path);
    auto plan = SceneReader(assets.path, problems).ReadScene("yard.json");
    ASSERT_TRUE(plan);
    // The plan is moved into the build, and Finish makes all of it at once. Problems from reading
    // and building gather in the same list, so one check covers both.
    SceneBuild(std::move(*plan), f.t.Scene(), registry, problems).Finish();
    EXPECT_THAT(problems.List(), IsEmpty());
    f.Steps(60 * 6);
    VehicleController* truck = f.t.Scene().FindPath("/Truck")->GetComponent<VehicleController>();
    // Full throttle with a top speed of 35: it must have got close by now, and may pass it by no
    // more than 1.
    EXPECT_GT(truck->Speed(), 30);
    EXPECT_LE(truck->Speed(), 36);
}

TEST(Physics, ARayCastSeesSceneryWhereCodeHasJustMovedIt)
{
    PhysicsFixture f;
    GameObject& wall = f.Box("Wall", {0, 0, 5}, {4, 4, 0.5f});
    f.Steps(1);
    wall.Transform().SetPosition({0, 0, 20});
    // No step runs after the move, so the cast itself has to pick up the new transform. The near
    // face is at 20 - 0.25 = 19.75; the old place would give 4.75.
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, 19.75f, 1e-3);
}

TEST(Physics, TriggersAndRaysTellTheCollidersOfOneBodyApart)
{
    PhysicsFixture f;
    GameObject& zone = f.Box("Zone", {0, 0, 0}, {2, 2, 0.5f}, true);
    TriggerLog& log = zone.AddComponent<TriggerLog>();
    GameObject& truck = f.Box("Truck", {0, 0, -8}, {2, 1, 4});
    // The box now spans y from 2.5 to 3.5, while the zone ends at 1, so just the two parking
    // colliders can meet it.
    truck.GetComponent<BoxCollider>()->center = {0, 3, 0}; // the body rides high, above the zone
    GameObject& front = truck.CreateChild("ParkingFront");
    front.Transform().SetLocalPosition({0, 0, 1.5f});
    front.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    GameObject& back = truck.CreateChild("ParkingBack");
    back.Transform().SetLocalPosition({0, 0, -1.5f});
    back.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    f.Body(truck, 1000, false).SetVelocity({0, 0, 6});
    f.Steps(65); // the front parking collider is in the zone, the back one not yet
    EXPECT_THAT(log.events, ElementsAre("enter ParkingFront"));
    // The parking colliders are 3 apart along z, and each touches the zone while its centre is
    // within 0.5 of the middle. The front one is therefore out before the back one gets in, which
    // fixes the order of the four events.
    f.Steps(60);
    EXPECT_THAT(log.events, ElementsAre("enter ParkingFront", "exit ParkingFront", "enter ParkingBack",
                                        "exit ParkingBack"));

    // Cast upwards from 5 below the back collider. The truck's own box is further up the same
    // line, so the nearer one has to be named, though both belong to one body.
    auto hit = Physics::Raycast(back.Transform().Position() - glm::vec3(0, 5, 0), {0, 1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Owner(), &back);
    // The collider sits on a child without a body and is attached to the one on its parent.
    EXPECT_EQ(back.GetComponent<Collider>()->AttachedBody(), truck.GetComponent<RigidBody>());
}

TEST(Physics, TwoTriggersMeetOnceOnEachSide)
{
    PhysicsFixture f;
    GameObject& finish = f.Box("Finish", {0, 0, 0}, {2, 2, 0.5f}, true);
    TriggerLog& finish_log = finish.AddComponent<TriggerLog>();
    GameObject& machine = f.Box("Machine", {0, 0, -5}, {1, 1, 1}, true); // a trigger on a body
    TriggerLog& machine_log = machine.AddComponent<TriggerLog>();
    f.Body(machine, 100, false, true);
    // 120 moves of 0.1 take the machine from z = -5 to 7, through the finish and out again.
    for (int i = 0; i < 120; ++i) {
        machine.Transform().Translate({0, 0, 0.1f});
        f.Steps(1);
    }
    EXPECT_THAT(finish_log.events, ElementsAre("enter Machine", "exit Machine"));
    EXPECT_THAT(machine_log.events, ElementsAre("enter Finish", "exit Finish"));
}

// The frame hash two runs are compared by sees the least change to what it covers.
TEST(StateHash, SeesTheLeastChangeOfPlacementActivityVelocityOrPlayState)
{
    PhysicsFixture f;
    GameObject& crate = f.Box("Crate", {0, 2, 0}, {1, 1, 1});
    RigidBody& body = f.Body(crate, 10, false);
    f.Steps(5);
    static bool flag = false; // exposed for the rest of the process
    StaticState::ExposeVariable("Test.flag", flag);
    const uint64_t before = StateHash::Take(f.t.engine);
    // Taking the hash twice gives the same value, so taking it changes nothing it covers.
    EXPECT_EQ(StateHash::Take(f.t.engine), before);

    const glm::vec3 at = crate.Transform().LocalPosition();
    // Each entry makes one change when given true and undoes it when given false, so the changes
    // are tested one at a time from the same starting state. nextafter gives the very next float
    // above y, the smallest move there is.
    const std::vector<std::pair<std::string, std::function<void(bool change)>>> changes = {
        {"a position by one step of a float",
         [&](bool change) {
             crate.Transform().SetLocalPosition(change ? glm::vec3(at.x, std::nextafter(at.y, 10.0f), at.z)
                                                       : at);
         }},
        {"an object switched off", [&](bool change) { crate.SetActive(!change); }},
        {"a component switched off", [&](bool change) { body.SetEnabled(!change); }},
        {"a velocity",
         [&](bool change) { body.SetVelocity(change ? glm::vec3(0, 0, 1e-3f) : glm::vec3(0)); }},
        {"the play state", [](bool change) { flag = change; }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Kept and put back after the change is undone, so the final comparison does not depend on
        // whether switching the body off and on preserves its velocity.
        const glm::vec3 velocity = body.Velocity();
        change(true);
        EXPECT_NE(StateHash::Take(f.t.engine), before);
        change(false);
        body.SetVelocity(velocity);
        EXPECT_EQ(StateHash::Take(f.t.engine), before);
    }
}

// Box against box is decided by the separating axis test: faces, and the edges
// crossing, where a test of the faces alone would see two boxes touch.
TEST(Physics, BoxTriggersMeetBoxesExactlyWhenTheyTouch)
{
    struct Case
    {
        const char* what;
        // Euler angles in degrees.
        glm::vec3 trigger_turn, body_turn;
        glm::vec3 body_at;
        bool touches;
    };
    // Unit cubes turned so that, 1.66 m apart, their bounds overlap and so do
    // their shadows on every face's axis; only an axis across two edges keeps
    // them 0.2 m apart. A quarter closer, they overlap by 0.19 m on every axis.
    const Case cases[] = {
        {"faces a centimetre apart", {0, 0, 0}, {0, 0, 0}, {1.01f, 0, 0}, false},
        {"faces a centimetre into each other", {0, 0, 0}, {0, 0, 0}, {0.99f, 0.3f, 0}, true},
        {"one inside the other", {0, 0, 0}, {10, 20, 30}, {0.1f, 0, 0}, true},
        {"apart across two edges only", {30, 30, 0}, {60, 30, 30}, {-1.104f, -0.49f, -1.133f}, false},
        {"met across those edges", {30, 30, 0}, {60, 30, 30}, {-0.828f, -0.3675f, -0.85f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsFixture f;
        GameObject& zone = f.Box("Zone", {0, 0, 0}, {1, 1, 1}, true);
        zone.Transform().SetRotation(Transform::FromEuler(c.trigger_turn));
        TriggerLog& log = zone.AddComponent<TriggerLog>();
        GameObject& block = f.Box("Block", c.body_at, {1, 1, 1});
        block.Transform().SetRotation(Transform::FromEuler(c.body_turn));
        // Kinematic and without gravity, so the block stays exactly where the case puts it.
        f.Body(block, 1, false, true);
        f.Steps(2);
        // One enter if they touch. Nothing moves in the second step, so no exit or repeated enter
        // may be added.
        EXPECT_EQ(log.events.size(), c.touches ? 1u : 0u);
    }
}
