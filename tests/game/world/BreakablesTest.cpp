/*
 * Shatters and cuts meshes in small physics scenes, then runs the same components as props of full
 * levels. BreakScene supplies the physics world, the ground and two materials, and Saw lays a slab
 * under a cutting tool. In those scenes a test adds a component, lets steps pass and then looks
 * for the results by name prefix among the scene's roots, as the new pieces have no parent there.
 * The number of steps before a check matters, because start-up, split and destruction fall in
 * different frames.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/world/DivideCube.h"
#include "game/world/ToolUser.h"
#include "game/world/TriangleExplosion.h"
#include "tests/support/LevelSession.h"
#include "tests/support/TestScene.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

// The cutting tool and shattering, on small scenes with physics.

namespace {

// Members are initialised in order of declaration, so the physics world exists before the
// constructor gives the ground its collider. Destruction runs backwards, so the world goes before
// the base it was built on.
struct BreakScene : TestScene
{
    PhysicsWorld world{engine};
    std::shared_ptr<Material> stone = std::make_shared<Material>("Stone");
    std::shared_ptr<Material> tar = std::make_shared<Material>("Tar");

    GameObject& ground = Object("Ground");

    BreakScene()
    {
        ground.Transform().SetPosition({0, -0.5f, 0});
        // One metre thick and centred at -0.5, the ground has its top at y = 0, so heights in the
        // tests are heights above ground. It reaches 50 m from the origin each way.
        ground.AddComponent<BoxCollider>().size = {100, 1, 100};
    }

    // Gives the object a single material; a test whose mesh has several sub-meshes must replace
    // the list with one entry for each.
    GameObject& Shown(const std::string& name, std::shared_ptr<Mesh> mesh, glm::vec3 at)
    {
        GameObject& o = Object(name);
        o.Transform().SetPosition(at);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.mesh = std::move(mesh);
        r.materials = {stone};
        return o;
    }

    // Looks at roots only and keeps scene order, which the tests use as order of creation. Objects
    // already marked for destruction are left out, so they count as gone. The pointers belong to
    // the scene and must not be used once their object is destroyed.
    std::vector<GameObject*> Named(const std::string& prefix)
    {
        std::vector<GameObject*> found;
        for (size_t i = 0; i < engine.Scene().RootCount(); ++i)
            if (engine.Scene().Root(i).Name().starts_with(prefix) && !engine.Scene().Root(i).IsDying())
                found.push_back(&engine.Scene().Root(i));
        return found;
    }
};

std::vector<std::string> Names(const std::vector<GameObject*>& objects)
{
    std::vector<std::string> names;
    for (const GameObject* o : objects)
        names.push_back(o->Name());
    return names;
}

} // namespace

TEST(TriangleExplosion, ACubeBecomesTwelveFallingPiecesAndGoesASecondLater)
{
    BreakScene s;
    GameObject& cube = s.Shown("Crate", Mesh::Primitive("Box"), {3, 2, 1});
    // A turned cube shows that the pieces take over its rotation as well as its position.
    cube.Transform().SetRotation(glm::angleAxis(0.4f, glm::vec3(0, 1, 0)));
    cube.AddComponent<BoxCollider>();
    cube.AddComponent<TriangleExplosion>();
    s.Step(); // start-up: a mesh and no skinned renderer wait a frame
    EXPECT_TRUE(s.Named("Triangle ").empty());
    EXPECT_TRUE(cube.GetComponent<MeshRenderer>()->Enabled());
    s.Step();
    const std::vector<GameObject*> pieces = s.Named("Triangle ");
    // Six faces of two triangles each.
    ASSERT_EQ(pieces.size(), 12u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        const GameObject& p = *pieces[i];
        EXPECT_EQ(p.Name(), "Triangle " + std::to_string(i));
        EXPECT_EQ(p.Parent(), nullptr);
        EXPECT_EQ(p.Transform().Position(), glm::vec3(3, 2, 1));
        // The dot of two unit quaternions is 1 when they are equal. The opposite quaternion,
        // though the same rotation, would give -1 and fail.
        EXPECT_NEAR(glm::dot(p.Transform().Rotation(), cube.Transform().Rotation()), 1, 1e-6f);
        const MeshRenderer& r = *p.GetComponent<MeshRenderer>();
        EXPECT_EQ(r.mesh->positions.size(), 3u);
        // The triangle is listed once in each winding, so a piece is visible from both sides.
        EXPECT_THAT(r.mesh->sub_meshes[0].indices, ElementsAre(0, 1, 2, 2, 1, 0));
        EXPECT_EQ(r.materials, std::vector<std::shared_ptr<Material>>{s.stone});
        ASSERT_TRUE(p.GetComponent<BoxCollider>());
        ASSERT_TRUE(p.GetComponent<RigidBody>());
        EXPECT_EQ(p.GetComponent<RigidBody>()->mass, 500);
    }
    EXPECT_FALSE(cube.GetComponent<MeshRenderer>()->Enabled()) << "gone from view at once";
    EXPECT_FALSE(cube.GetComponent<BoxCollider>()->Enabled());
    s.Run(0.9f);
    EXPECT_FALSE(cube.IsDying());
    // 0.9 s and then 1.1 s bracket the one-second delay. By now the cube may no longer exist, so
    // it is searched for by name instead of through its reference.
    s.Run(0.2f);
    EXPECT_TRUE(s.Named("Crate").empty()) << "destroyed a second after the split";
    EXPECT_EQ(s.Named("Triangle ").size(), 12u) << "the pieces stay";
}

TEST(TriangleExplosion, PiecesAreNamedWithinTheirSubMeshAndShowItsMaterial)
{
    BreakScene s;
    auto mesh = std::make_shared<Mesh>("Two");
    mesh->positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}};
    mesh->normals.assign(6, {0, 0, 1});
    mesh->uvs.assign(6, {0.5f, 0.5f});
    // The first sub-mesh is a square in the plane z = 0, the second a rectangle along its lower
    // edge. Each of the four triangles starts at vertex 0, which is why the expected first corners
    // are all the origin.
    mesh->sub_meshes = {{{0, 1, 2, 0, 2, 3}}, {{0, 4, 5, 0, 5, 1}}};
    GameObject& o = s.Shown("Sign", mesh, {0, 3, 0});
    o.Transform().SetLocalScale(glm::vec3(2));
    o.GetComponent<MeshRenderer>()->materials = {s.stone, s.tar};
    o.AddComponent<TriangleExplosion>();
    s.Step();
    s.Step();
    const std::vector<GameObject*> pieces = s.Named("Triangle ");
    // The number starts again at 0 in each sub-mesh, so names repeat within one object; the pieces
    // come in sub-mesh order.
    EXPECT_THAT(Names(pieces), ElementsAre("Triangle 0", "Triangle 1", "Triangle 0", "Triangle 1"));
    const std::shared_ptr<Material> expected[] = {s.stone, s.stone, s.tar, s.tar};
    const glm::vec3 first_corner[] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        const MeshRenderer& r = *pieces[i]->GetComponent<MeshRenderer>();
        EXPECT_EQ(r.materials.front(), expected[i]);
        EXPECT_EQ(r.mesh->positions[0], first_corner[i]) << "the triangle as the mesh has it, unscaled";
        EXPECT_EQ(pieces[i]->Transform().LocalScale(), glm::vec3(1));
    }
    // The last triangle is 0, 5, 1, so its third corner is vertex 1 at (1, 0, 0). With the
    // object's scale of 2 worked in, it would be (2, 0, 0).
    EXPECT_EQ(pieces[3]->GetComponent<MeshRenderer>()->mesh->positions[2], glm::vec3(1, 0, 0));
}

TEST(TriangleExplosion, SplitsAtOnceWithAMeshAndASkinnedRendererAndKeepsTheObjectWhenAsked)
{
    BreakScene s;
    GameObject& o = s.Shown("Worker", Mesh::Primitive("Box"), {0, 2, 0});
    SkinnedMeshRenderer& skin = o.AddComponent<SkinnedMeshRenderer>();
    // A different mesh from the renderer's, so that the number of pieces tells which of the two
    // was split.
    skin.mesh = Mesh::Primitive("Quad");
    TriangleExplosion& shatter = o.AddComponent<TriangleExplosion>();
    // A single step is enough here: with a skinned renderer present the split does not wait a
    // frame.
    s.Step();
    EXPECT_EQ(s.Named("Triangle ").size(), 12u) << "the mesh renderer's mesh, in the start-up frame";
    EXPECT_FALSE(skin.Enabled());
    // Started by hand without destroy: the object stays, out of sight.
    GameObject& kept = s.Shown("Kept", Mesh::Primitive("Quad"), {5, 2, 0});
    kept.AddComponent<TriangleExplosion>(); // starts its own, destroying
    // Stops the worker's routines only; the one on the kept object runs on and destroys it within
    // the 1.5 s below.
    shatter.StopAllRoutines();
    s.Run(1.5f);
    EXPECT_TRUE(s.Named("Kept").empty());
    GameObject& spared = s.Shown("Spared", Mesh::Primitive("Quad"), {-5, 2, 0});
    // Disabled before a frame passes, so the component does not start its own destroying split;
    // the routine started by name with false is the one that runs.
    spared.AddComponent<TriangleExplosion>().SetEnabled(false);
    spared.GetComponent<TriangleExplosion>()->StartRoutine("SplitMesh", false);
    s.Run(1.5f);
    EXPECT_EQ(s.Named("Spared").size(), 1u);
    EXPECT_FALSE(spared.GetComponent<MeshRenderer>()->Enabled());
}

TEST(TriangleExplosion, PiecesFallThroughEachOtherOntoTheGround)
{
    BreakScene s;
    // 320 pieces of a ball, unscaled (0.5 m round) though the ball is twice that.
    auto ball = Mesh::Primitive("Sphere");
    GameObject& o = s.Shown("Boulder", ball, {0, 1.5f, 0});
    o.Transform().SetLocalScale(glm::vec3(2));
    o.AddComponent<TriangleExplosion>();
    s.Run(3);
    const std::vector<GameObject*> pieces = s.Named("Triangle ");
    // One piece for each triangle, slivers included.
    ASSERT_EQ(pieces.size(), ball->TriangleCount());
    for (const GameObject* p : pieces) {
        // A piece's own position is the ball's centre, where it was created, not where its
        // triangle lies. The collider's centre taken through the transform gives the real place,
        // which starts between about 1 and 2 m up.
        const glm::vec3 at = p->Transform().TransformPoint(p->GetComponent<BoxCollider>()->center);
        EXPECT_GT(at.y, -0.05f) << p->Name() << " held by the ground, slivers at the poles too";
        EXPECT_LT(at.y, 0.5f) << p->Name() << " fallen, not thrown up by the others";
        EXPECT_LT(glm::length(p->GetComponent<RigidBody>()->Velocity()), 1.5f) << p->Name() << " settling";
    }
}

TEST(DivideCube, ShattersItsObjectAsItComesIntoPlay)
{
    BreakScene s;
    GameObject& o = s.Shown("OldBarrier", Mesh::Primitive("Box"), {0, 0.5f, 0});
    // Inactive before the component is added, so that it cannot start until the object is switched
    // on.
    o.SetActive(false);
    o.AddComponent<DivideCube>();
    s.Run(1);
    EXPECT_TRUE(s.Named("Triangle ").empty()) << "nothing while the object is out of play";
    o.SetActive(true);
    // The first step makes DivideCube add the TriangleExplosion; the two after it are that
    // component's own start-up frame and its split.
    s.Step();
    EXPECT_TRUE(o.GetComponent<TriangleExplosion>());
    s.Step();
    s.Step();
    EXPECT_EQ(s.Named("Triangle ").size(), 12u);
}

namespace {

// Builds on a finished BreakScene, since the base is constructed before the slab and the tool are
// made from it. The tag is a parameter because it decides whether the tool cuts what lies below
// it.
struct Saw : BreakScene
{
    GameObject& slab;
    GameObject& tool;

    explicit Saw(const char* tag = "Finish")
        : slab(Shown("OldRoad", Mesh::Primitive("Box"), {0, 0.1f, 0})), tool(Object("Saw"))
    {
        slab.SetTag(tag);
        // A unit box scaled to 4 by 0.2 by 2 m and centred at y = 0.1 lies on the ground and spans
        // x = -2 to 2.
        slab.Transform().SetLocalScale({4, 0.2f, 2});
        slab.AddComponent<BoxCollider>();
        tool.Transform().SetPosition({1, 2, 0}); // right axis +x: the plane x = 1
        ToolUser& saw = tool.AddComponent<ToolUser>();
        // Set by name through reflection, and wrapped as a pointer to the Asset base, the type the
        // field value is built from here.
        ClassOf<ToolUser>().FindField("capMaterial")->set(saw, FieldValue{std::shared_ptr<Asset>(tar)});
    }
};

} // namespace

TEST(ToolUser, CutsTheFinishObjectBelowOnceAndTheCutOffPieceFallsFree)
{
    Saw s;
    s.Step();
    // The first line is written for whatever the ray meets, the second only when that carries the
    // tag "Finish".
    EXPECT_THAT(s.log.Lines(),
                ElementsAre("OldRoad Outer   Finish    Finish", "OldRoad    Finish    Finish"));
    const std::vector<GameObject*> pieces = s.Named("OldRoad");
    ASSERT_EQ(pieces.size(), 2u);
    GameObject& kept = *pieces[0];
    GameObject& cut = *pieces[1];
    EXPECT_EQ(&kept, &s.slab);
    EXPECT_EQ(kept.Tag(), "Finish");
    EXPECT_EQ(cut.Tag(), "Finish");
    EXPECT_FALSE(kept.GetComponent<RigidBody>()) << "the first keeps what body it had: none";
    ASSERT_TRUE(cut.GetComponent<RigidBody>());
    ASSERT_TRUE(cut.GetComponent<BoxCollider>());
    // The size is in the slab's local units: the cut at x = 1 leaves 1 m on the far side, and 1 /
    // 4 = 0.25.
    EXPECT_NEAR(cut.GetComponent<BoxCollider>()->size.x, 0.25f, 1e-5f) << "a quarter of the slab's 4 m";
    // The cap material comes last in the list, after the slab's own.
    EXPECT_EQ(cut.GetComponent<MeshRenderer>()->materials.back(), s.tar);

    // The tool stands over the cut now: its ray goes down the cut, between the
    // pieces or onto one at its cut face, along which its plane runs.
    s.Run(2.5f);
    EXPECT_EQ(s.Named("OldRoad").size(), 2u);
    EXPECT_TRUE(s.log.Errors().empty());

    // Moved on along its right axis, it cuts again a second later.
    s.tool.Transform().SetPosition({-1, 2, 0});
    s.Run(1);
    // The part kept from the first cut spans x = -2 to 1, so the plane at x = -1 goes through it
    // and makes a third piece.
    EXPECT_EQ(s.Named("OldRoad").size(), 3u);
}

TEST(ToolUser, APlaneBesideTheMeshTagsTheOnePieceAndAddsNone)
{
    // The slab's collider reaches past its mesh: the ray finds it where the plane
    // through the tool meets no triangle.
    Saw s;
    // In the slab's scale of 4 this collider is 6 m wide and reaches x = 3, while the mesh ends at
    // 2. At 2.5 the tool is over the one but beside the other.
    s.slab.GetComponent<BoxCollider>()->size = {1.5f, 1, 1};
    s.tool.Transform().SetPosition({2.5f, 2, 0});
    s.Step();
    EXPECT_THAT(s.log.Lines(),
                ElementsAre("OldRoad Outer   Finish    Finish", "OldRoad    Finish    Finish"));
    EXPECT_EQ(s.Named("OldRoad").size(), 1u);
    EXPECT_EQ(s.slab.Tag(), "Finish");
    EXPECT_FALSE(s.slab.GetComponent<RigidBody>());
    EXPECT_TRUE(s.log.Errors().empty());
}

TEST(ToolUser, OverAnythingElseOnlyWritesTheFirstLineOnceASecond)
{
    Saw s("Untagged");
    // The tool looks at once and then each second, so 2.5 s hold three looks: at about 0, 1 and 2
    // s.
    s.Run(2.5f);
    EXPECT_THAT(s.log.Lines(),
                ElementsAre("OldRoad Outer   Untagged    Untagged", "OldRoad Outer   Untagged    Untagged",
                            "OldRoad Outer   Untagged    Untagged"));
    EXPECT_EQ(s.Named("OldRoad").size(), 1u);
    // Nothing below at all: not a line.
    s.tool.Transform().SetPosition({30, 2, 30});
    // The ground still reaches under (30, 30), so moving the tool off the slab is not enough to
    // leave its ray nothing to hit.
    s.ground.SetActive(false);
    s.Run(2);
    EXPECT_EQ(s.log.Lines().size(), 3u);
}

// The props of the shipped levels.

TEST(DivideCube, WithAReachShattersOnlyOnceThePlayersVehicleComesThatNear)
{
    BreakScene s;
    GameObject& vehicle = s.Object("Excavator");
    vehicle.SetTag("Player");
    vehicle.Transform().SetPosition({20, 0, 0});
    GameObject& block = s.Shown("OldBlock", Mesh::Primitive("Box"), {0, 0.5f, 0});
    // The reach is set before the first step, so the component never runs without it.
    ClassOf<DivideCube>().FindField("reach")->set(block.AddComponent<DivideCube>(), FieldValue{6.0f});
    s.Run(1);
    EXPECT_TRUE(s.Named("Triangle ").empty()) << "20 m away";
    // From (0, 0.5, 0) to (5, 0, 2) is about 5.4 m, just within the reach of 6.
    vehicle.Transform().SetPosition({5, 0, 2});
    s.Step();
    s.Step();
    s.Step();
    EXPECT_EQ(s.Named("Triangle ").size(), 12u);
    // The vehicle stays within reach meanwhile, so a second shattering would show as more than
    // twelve pieces.
    s.Run(1.5f);
    EXPECT_EQ(s.Named("Triangle ").size(), 12u) << "once";
}

TEST(LevelProps, TheRoadSawSlicesFourStripsOffItsSlabOntoThePalletOnceTheTruckIsNear)
{
    LevelSession level(0);
    GameObject& rig = level.At("/Levels/Level0/RoadSaw");
    // Counts the first of the tool's log lines, written at each look that meets something, so it
    // also shows when the saw has stopped looking.
    auto cuts = [&] {
        return std::count_if(level.Lines().begin(), level.Lines().end(), [](const std::string& line) {
            return line.find(" Outer ") != std::string::npos;
        });
    };
    level.Run(8);
    EXPECT_EQ(cuts(), 0) << "the truck starts far away: the saw waits for it";
    EXPECT_GT(
        glm::distance(level.At("/Vehicles/RepairTruck").Transform().Position(), rig.Transform().Position()),
        40.0f);
    // Parked at the site, 28 m down the street from it.
    GameObject& truck = level.At("/Vehicles/RepairTruck");
    truck.Transform().SetPosition(level.At("/Levels/Level0/Parking0").Transform().Position() +
                                  glm::vec3(0, 0.9f, 0));
    const ParticleSystem& dust = level.Get<ParticleSystem>("/Levels/Level0/RoadSaw/Saw/Dust");
    EXPECT_TRUE(dust.Particles().empty()) << "no dust before it starts";
    level.Run(1.5f);
    EXPECT_TRUE(dust.IsEmitting()) << "dust while it saws";
    EXPECT_GT(dust.Particles().size(), 25u) << "blown, and a burst at each cut";
    level.Run(6.5f); // the last cut 3 s after it starts, and time to settle
    EXPECT_EQ(cuts(), 4) << "a look a second while it saws, none once it is done";
    EXPECT_FALSE(dust.IsEmitting()) << "and its dust stops with it";
    level.Run(5);
    EXPECT_EQ(cuts(), 4);
    std::vector<GameObject*> strips;
    // The strips stay children of the rig, so the roots are not searched. What is left of the slab
    // bears the same name but has no body, and the body test leaves it out.
    for (size_t i = 0; i < rig.ChildCount(); ++i)
        if (rig.Child(i).Name() == "OldRoad" && rig.Child(i).GetComponent<RigidBody>())
            strips.push_back(&rig.Child(i));
    ASSERT_EQ(strips.size(), 4u);
    const float pallet_top = level.At("/Levels/Level0/RoadSaw/Pallet").Transform().Position().y + 0.06f;
    for (GameObject* strip : strips) {
        EXPECT_EQ(strip->Tag(), "Finish");
        const BoxCollider& box = *strip->GetComponent<BoxCollider>();
        // The collider's size is in local units; multiplied by the scale the strip has in the
        // world, it gives metres.
        EXPECT_NEAR(box.size.x * strip->Transform().LossyScale().x, 0.5f, 1e-3f) << "a strip of 0.5 m";
        const float y = strip->Transform().TransformPoint(box.center).y;
        EXPECT_GT(y, pallet_top + 0.05f) << "fallen onto the pallet (a strip may stand on its edge)";
        EXPECT_LT(y, pallet_top + 0.5f);
        EXPECT_LT(glm::length(strip->GetComponent<RigidBody>()->Velocity()), 0.1f) << "at rest";
    }
    // The hopper, the one thing that answers "Finish", is off on a truck's level: nothing started a station.
    EXPECT_FALSE(level.Active("/Vehicles/RoadPrintingMachine"));
    // Contains compares whole lines, so this looks for a line that is exactly "Finish"; the saw's
    // own lines, which merely include the word, do not count.
    EXPECT_THAT(level.Lines(), testing::Not(testing::Contains("Finish")));
}

TEST(LevelProps, TheOldBlocksByTheExcavatorsBayBreakUpOnceTheExcavatorParksBeside)
{
    for (int number : {3, 7}) {
        SCOPED_TRACE(number);
        LevelSession level(number);
        level.Run(1.5f);
        const std::string layout = "/Levels/Level" + std::to_string(number);
        EXPECT_TRUE(level.Scene().FindPath(layout + "/OldBlock0")) << "whole while the excavator is away";
        GameObject& excavator = level.At("/Vehicles/Excavator");
        excavator.Transform().SetPosition(level.At(layout + "/Parking0").Transform().Position() +
                                          glm::vec3(0, 0.8f, 0));
        excavator.Transform().SetRotation(level.At(layout + "/Parking0").Transform().Rotation());
        // Covers noticing the excavator, the split and the second until the broken block is
        // destroyed.
        level.Run(1.5f);
        EXPECT_FALSE(level.Scene().FindPath(layout + "/OldBlock0")) << "gone a second after breaking up";
        size_t shards = 0;
        for (size_t i = 0; i < level.Scene().RootCount(); ++i)
            shards += level.Scene().Root(i).Name().starts_with("Triangle ");
        // Three blocks of twelve triangles. The shards are roots of the scene, not children of the
        // layout, so they are counted there.
        EXPECT_EQ(shards, 3u * 12);
        // The shards lie on the pavement, out of the excavator's lane and clear of the machine's hopper.
        const glm::vec3 hopper =
            level.At("/Vehicles/RoadPrintingMachine/Hopper/Coaster").Transform().Position();
        for (size_t i = 0; i < level.Scene().RootCount(); ++i) {
            GameObject& shard = level.Scene().Root(i);
            if (!shard.Name().starts_with("Triangle "))
                continue;
            // As a shard's origin is that of the block it came from, its place is read from the
            // collider's centre.
            const glm::vec3 at = shard.Transform().TransformPoint(shard.GetComponent<BoxCollider>()->center);
            EXPECT_GT(at.y, 0.12f) << "on the footing, not hidden in the pavement";
            EXPECT_GT(glm::length(at - hopper), 6) << "well away from the hopper";
        }
    }
}
