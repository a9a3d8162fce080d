/*
 * Checks render components by their visible results: mesh data, material files and copies, line
 * points, particles, the follow camera and the minimap marker. Apart from the mesh and material
 * file tests, each test builds a TestScene and adds components to named objects; those about time
 * then advance it with Step or Run. The line tests take a mark with Read, change the points, and
 * ask how many of the points read still hold. The camera tests move the target first, step the
 * scene once, then compare the camera's transform with the rig's height and distance. A time scale
 * of 0 stands for a paused game.
 */
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Binder.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Minimap.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "tests/support/TestScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

// Each primitive is checked for triangle count, bounds and winding. Winding is judged by comparing
// the normal implied by a triangle's corner order with the normal stored at its first corner.
TEST(Mesh, PrimitivesHaveTheirSizeAndOutwardFacingTriangles)
{
    struct Case
    {
        const char* name;
        size_t triangles;
        glm::vec3 low, high;
    };
    // The products keep the subdivisions readable: the cylinder comes to 96 triangles and the
    // sphere to 320. The sphere's count includes the flat triangles at its poles, which the
    // winding check skips. Plane lies in XZ and is 10 by 10, while Quad stands in XY and is 1 by
    // 1.
    const Case cases[] = {
        {"Box", 12, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {"Plane", 2, {-5, 0, -5}, {5, 0, 5}},
        {"Quad", 2, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
        {"Cylinder", 24 * 2 + 24 * 2, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"Sphere", 10 * 16 * 2, glm::vec3(-0.5f), glm::vec3(0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = Mesh::Primitive(c.name);
        // An assertion, because a null mesh would be dereferenced on the next line.
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->TriangleCount(), c.triangles);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(mesh->BoundsMin()[i], c.low[i], 1e-4);
            EXPECT_NEAR(mesh->BoundsMax()[i], c.high[i], 1e-4);
        }
        // Normals are looked up below with indices meant for positions, so the lists must be of
        // one length before the loop runs.
        ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
        ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
        // Counted rather than reported one by one, so a mesh turned inside out gives a single
        // failure with a number.
        int inward = 0;
        for (const auto& sub : mesh->sub_meshes)
            for (size_t t = 0; t + 2 < sub.indices.size(); t += 3) {
                const glm::vec3 a = mesh->positions[sub.indices[t]], b = mesh->positions[sub.indices[t + 1]],
                                c3 = mesh->positions[sub.indices[t + 2]];
                // The cross product points to the side from which the corners run anticlockwise:
                // (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). Swapping two corners flips it.
                const glm::vec3 face = glm::cross(b - a, c3 - a);
                // A triangle without area has a cross product near zero, whose direction means
                // nothing.
                if (glm::length(face) < 1e-8f)
                    continue; // the sphere's poles
                // Only the sign matters: a smooth normal may lean away from the flat face, but it
                // must stay on the same side of it.
                if (glm::dot(face, mesh->normals[sub.indices[t]]) < 0)
                    ++inward;
            }
        EXPECT_EQ(inward, 0);
    }
    // An unknown name gives a null pointer, not an exception.
    EXPECT_EQ(Mesh::Primitive("Teapot"), nullptr);
}

// Two renderers hold the same material pointer, and one of them asks for its own. The copy must
// replace the pointer in that renderer's list alone, leaving the shared object as it was.
TEST(Material, ARendererChangesOnlyItsOwnCopy)
{
    TestScene t;
    auto shared = std::make_shared<Material>("road");
    shared->color = {0.2f, 0.2f, 0.2f, 1};
    MeshRenderer& a = t.Add<MeshRenderer>("A");
    MeshRenderer& b = t.Add<MeshRenderer>("B");
    a.materials = b.materials = {shared};
    // The first call puts a copy in A's list and the next call must return that same copy. Were a
    // new one made from the shared material each time, the offset set here would be lost when the
    // colour is changed.
    a.OwnMaterial().main_texture_offset = {0, 0.5f};
    a.OwnMaterial().color.r = 1;
    EXPECT_EQ(&a.OwnMaterial(), a.materials.front().get()) << "the same copy each time";
    // B still points at the shared object itself, not at an equal copy.
    EXPECT_EQ(b.materials.front(), shared);
    EXPECT_EQ(shared->main_texture_offset, glm::vec2(0));
    EXPECT_FLOAT_EQ(a.materials.front()->color.r, 1);
    EXPECT_FLOAT_EQ(a.materials.front()->color.g, 0.2f) << "copied from the shared one";
}

TEST(Material, BadMaterialFilesAreRefused)
{
    // A texture lookup that finds nothing; none of the texts below names a texture.
    auto none = [](const std::string&) { return std::shared_ptr<Texture>(); };
    // Each text breaks one rule, and the reason must name the key at fault along with what it
    // expects. In the tile_metres case the count is right but the second length is 0, which is
    // refused because both must be above 0.
    for (const auto& [text, reason] : std::vector<std::pair<std::string, std::string>>{
             {"[", "malformed JSON"},
             {R"({"color": [1, 0]})", "color expects 3 to 4 numbers"},
             {R"({"tiling": "big"})", "tiling expects 2 to 2 numbers"},
             {R"({"tile_metres": [3, 0]})", "tile_metres expects two lengths above 0"},
             {R"({"glow": 1})", "glow expects true or false"},
             {R"({"shine": 1})", "unknown key \"shine\""}}) {
        SCOPED_TRACE(text);
        // The message is examined as well as the type, so the exception is caught by hand. The
        // line after Read is reached only if the text was accepted.
        try {
            Material::Read("m", text, "materials/m.json", none);
            ADD_FAILURE() << "accepted";
        } catch (const EngineError& e) {
            EXPECT_THAT(e.what(), HasSubstr(reason));
        }
    }
    // Keys may be left out: neither accepted text gives them all. A colour of three numbers is
    // enough.
    auto good = Material::Read("asphalt", R"({"color": [0.1, 0.1, 0.1], "tiling": [4, 8]})", "x", none);
    EXPECT_EQ(good->main_texture_scale, glm::vec2(4, 8));
    auto lamp =
        Material::Read("lamp", R"({"color": [1, 0, 0], "tile_metres": [3, 2.5], "glow": true})", "x", none);
    EXPECT_EQ(lamp->tile_metres, glm::vec2(3, 2.5f));
    EXPECT_TRUE(lamp->glow);
}

TEST(LineRenderer, PointsAreSetByIndexWithinTheCount)
{
    TestScene t;
    LineRenderer& line = t.Add<LineRenderer>();
    line.SetPointCount(2);
    line.SetPoint(0, {1, 1.1f, 0});
    line.SetPoint(1, {2, 1.1f, 0});
    line.SetPoint(2, {9, 9, 9}); // beyond the count: ignored
    line.SetPoint(-1, {9, 9, 9});
    // Growing adds a point at the origin. The write to index 2 made while the count was 2 must not
    // have been kept, or (9, 9, 9) would turn up here.
    line.SetPointCount(3);
    EXPECT_EQ(line.PointCount(), 3);
    EXPECT_EQ(line.points[1], glm::vec3(2, 1.1f, 0));
    EXPECT_EQ(line.points[2], glm::vec3(0));
}

// A reader that copies a growing trail wants to fetch only its new end. The mark from Read records
// what it has seen, and UnchangedSince says how many leading points of its copy still hold.
TEST(LineRenderer, AReaderOfAGrowingTrailKeepsAllButTheLastPointItRead)
{
    TestScene t;
    LineRenderer& line = t.Add<LineRenderer>("Skid");
    // A mark that no Read has filled stands for having read nothing, so no point counts as already
    // known.
    const LinePoints::Mark never_read;
    EXPECT_EQ(line.points.UnchangedSince(never_read), 0u);
    auto lay = [&](int index) { // as the road printing machine lays its trail
        line.SetPointCount(index + 1);
        line.SetPoint(index, {0.2f * static_cast<float>(index), 0.05f, 0});
    };
    for (int i = 0; i < 5; ++i)
        lay(i);
    const LinePoints::Mark mark = line.points.Read();
    EXPECT_FALSE(line.points.ChangedSince(mark));
    EXPECT_EQ(line.points.UnchangedSince(mark), 5u);
    // Adds 295 points after the read. Each call sets only the point that is last at that moment,
    // so of the five read only index 4 is in doubt and 0 to 3 are kept: the reader fetches 296
    // points, not 300.
    for (int i = 5; i < 300; ++i)
        lay(i);
    EXPECT_TRUE(line.points.ChangedSince(mark));
    EXPECT_EQ(line.points.UnchangedSince(mark), 4u) << "only the last point read may have moved";

    // The new point sits at the origin until it is set, and a reader may come by in between. It
    // has then read 301 points, the last of them provisional, so the answer must be 300 and not
    // 301, or it would keep the origin for good.
    line.SetPointCount(line.PointCount() + 1); // read between growing and setting the new point
    const LinePoints::Mark between = line.points.Read();
    line.SetPoint(line.PointCount() - 1, {99, 0.05f, 0});
    EXPECT_EQ(line.points.UnchangedSince(between), 300u) << "the new point moved from the origin";
}

// Each case applies one change after five points were read and states how many of them may be
// kept.
TEST(LineRenderer, ChangingAPointBeforeTheLastOrShrinkingIsARewrite)
{
    struct Case
    {
        const char* change;
        std::function<void(LineRenderer&)> apply;
        size_t unchanged; // of the 5 points read
    };
    // The answer is 5 when nothing changed, 4 when only the last point read may have moved, and 0
    // otherwise. Zero is a cautious answer: moving point 3 leaves points 0 to 2 as they were, yet
    // they are to be read again too.
    const Case cases[] = {
        {"nothing", [](LineRenderer&) {}, 5},
        {"the same count again", [](LineRenderer& l) { l.SetPointCount(5); }, 5},
        {"a point beyond the count (ignored)",
         [](LineRenderer& l) {
             l.SetPoint(5, {9, 9, 9});
         },
         5},
        {"one more point",
         [](LineRenderer& l) {
             l.SetPointCount(6);
             l.SetPoint(5, {9, 0, 0});
         },
         4},
        {"the last point moved",
         [](LineRenderer& l) {
             l.SetPoint(4, {9, 0, 0});
         },
         4},
        {"grown by two, then the first new one set (only the last may move)",
         [](LineRenderer& l) {
             // With seven points the last is index 6, so setting index 5 touches a point before
             // the last and counts as a rewrite, even though it lies beyond the five read.
             l.SetPointCount(7);
             l.SetPoint(5, {});
         },
         0},
        {"the point before the last",
         [](LineRenderer& l) {
             l.SetPoint(3, {3, 0, 0});
         },
         0},
        {"the first point",
         [](LineRenderer& l) {
             l.SetPoint(0, {0, 0, 0});
         },
         0},
        {"shrunk by one", [](LineRenderer& l) { l.SetPointCount(4); }, 0},
        {"shrunk and grown back",
         [](LineRenderer& l) {
             // The count ends where it began, but point 4 has gone and come back at the origin.
             // Comparing counts alone would miss this.
             l.SetPointCount(4);
             l.SetPointCount(5);
         },
         0},
        {"all of them set at once", [](LineRenderer& l) { l.points = l.points.Values(); }, 0},
        {"set through the scene data's field",
         [](LineRenderer& l) {
             const FieldInfo* field = l.Class().FindField("points");
             // Assigning the whole list counts as a rewrite even when the values are equal.
             field->set(l, field->get(l)); // the very same values
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TestScene t;
        LineRenderer& line = t.Add<LineRenderer>("Skid");
        line.SetPointCount(5);
        for (int i = 0; i < 5; ++i)
            line.SetPoint(i, {static_cast<float>(i), 0, 0});
        const LinePoints::Mark mark = line.points.Read();
        c.apply(line);
        EXPECT_EQ(line.points.UnchangedSince(mark), c.unchanged);
        // The two questions must agree: the points are unchanged exactly when all five may be
        // kept.
        EXPECT_EQ(line.points.ChangedSince(mark), c.unchanged != 5);
        EXPECT_EQ(line.points.UnchangedSince(line.points.Read()), line.points.size()) << "read again: all";
    }
}

TEST(ParticleSystem, WithLoopingOffItStopsEmittingAfterTheCurrentCycle)
{
    TestScene t;
    ParticleSystem& dust = t.Add<ParticleSystem>("Dust");
    dust.duration = 1;
    dust.rate = 60;
    dust.lifetime = 0.5f;
    t.Run(1.5f);
    EXPECT_TRUE(dust.IsEmitting());
    // 60 a second living 0.5 s each makes 30; the margin of 2 allows for births and deaths that
    // fall on a frame's edge.
    EXPECT_NEAR(static_cast<float>(dust.Particles().size()), 30, 2) << "half a second's worth alive";
    dust.looping = false; // the current cycle finishes
    t.Run(0.4f);
    EXPECT_TRUE(dust.IsEmitting());
    t.Run(0.2f);
    EXPECT_FALSE(dust.IsEmitting());
    EXPECT_TRUE(dust.IsAlive()) << "the last particles live out their lives";
    t.Run(0.6f);
    EXPECT_FALSE(dust.IsAlive());
    for (const auto& p : std::vector<ParticleSystem::Particle>(dust.Particles()))
        EXPECT_LT(p.age, dust.lifetime);
}

TEST(ParticleSystem, ParticlesRiseFromTheObjectAndStandStillWhilePaused)
{
    TestScene t;
    ParticleSystem& sparks = t.Add<ParticleSystem>("Sparks");
    sparks.Owner().Transform().SetPosition({3, 1, 0});
    // Without gravity the velocity stays as it was at birth, so an upward sign shows how particles
    // are launched.
    sparks.gravity = glm::vec3(0);
    t.Run(0.2f);
    ASSERT_FALSE(sparks.Particles().empty());
    // A copy, not a reference, because the paused state is compared with it later.
    const auto before = sparks.Particles();
    for (const auto& p : before)
        EXPECT_GT(p.velocity.y, 0);
    Time::SetTimeScale(0);
    // Frames still run at time scale 0, but no game time passes: nothing is born, dies or moves.
    t.Run(1);
    EXPECT_EQ(sparks.Particles().size(), before.size());
    EXPECT_EQ(sparks.Particles().front().position, before.front().position);
}

// A requested mode waits in the rig until its own step takes it, and a disabled rig runs no step.
// The test walks through the default follow, a fixed view asked for while disabled, and the return
// to following.
TEST(CameraRig, TakesAModeRequestOnceAtItsNextLateStepWhileEnabled)
{
    TestScene t;
    GameObject& truck = t.Object("Truck");
    truck.Transform().SetPosition({0, 0, 10});
    GameObject& view = truck.CreateChild("TaskView");
    view.Transform().SetLocalPosition({2, 3, 0});
    view.Transform().SetLocalEulerAngles({30, 270, 0});
    CameraRig& rig = t.Add<CameraRig>("Camera");
    rig.target = truck;
    t.Step();
    EXPECT_EQ(rig.Mode(), CameraRig::kSmoothFollow);
    const glm::vec3 behind = rig.Owner().Transform().Position();
    // The truck faces along +z, so behind it means a smaller z: 10 minus the distance.
    EXPECT_NEAR(behind.z, 10 - rig.distance, 1e-3) << "a fresh follow starts where it wants to be";
    EXPECT_NEAR(behind.y, rig.height, 1e-3);
    EXPECT_NEAR(rig.Owner().Transform().EulerAngles().y, 0, 1e-3) << "looking at the truck";

    rig.SetEnabled(false);
    // The target is changed along with the request, as the fixed mode takes its place from the
    // target. Neither has an effect until the rig runs again.
    rig.target = view;
    rig.RequestMode(CameraRig::kFixed);
    t.Step();
    EXPECT_EQ(rig.Mode(), CameraRig::kSmoothFollow) << "waits while disabled";
    EXPECT_EQ(rig.Requested(), CameraRig::kFixed);
    rig.SetEnabled(true);
    t.Step();
    EXPECT_EQ(rig.Mode(), CameraRig::kFixed);
    EXPECT_EQ(rig.Requested(), CameraRig::kNone) << "taken, then cleared";
    // The view is a child of the truck, so its world position is compared, not the local one set
    // above.
    EXPECT_NEAR(glm::length(rig.Owner().Transform().Position() - view.Transform().Position()), 0, 1e-4);
    EXPECT_NEAR(rig.Owner().Transform().EulerAngles().x, 30, 1e-2);

    rig.target = truck;
    rig.RequestMode(CameraRig::kSmoothFollow);
    // The truck jumps 50 m in the same frame as the mode change. Damping from the old place would
    // leave the camera short of 50.
    truck.Transform().SetPosition({50, 0, 10});
    t.Step();
    EXPECT_NEAR(rig.Owner().Transform().Position().x, 50, 1e-3) << "a change of mode starts afresh";
    // The same kind of jump without a mode change: now the camera must lie strictly between its
    // old place and the new one.
    truck.Transform().SetPosition({60, 0, 10});
    t.Step();
    const float x = rig.Owner().Transform().Position().x;
    EXPECT_GT(x, 50);
    EXPECT_LT(x, 60) << "then it trails with damping";
}

namespace {

float Across(glm::vec3 a, glm::vec3 b)
{
    // Height is left out, so the result is the distance as measured on the ground.
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// The angle between two directions seen from above, degrees.
float AngleFromAbove(glm::vec3 a, glm::vec3 b)
{
    // Headings wrap at 180 degrees, so the difference is brought back to the shorter way round:
    // 170 and -170 differ by 340, which becomes -20, and the result is 20.
    const float turn = std::atan2(a.x, a.z) - std::atan2(b.x, b.z);
    return glm::degrees(std::abs(std::remainder(turn, 6.2831853f)));
}

} // namespace

// When something blocks the line from truck to camera, the rig must raise the camera along an arc
// and keep its distance. Each wall is put up, cleared and removed, and the camera is back at its
// usual place before the next wall.
TEST(CameraRig, AWallBehindSwingsItUpOverTheWallAtItsDistanceAndItComesDownGentlyOnceClear)
{
    TestScene t;
    PhysicsWorld world{t.engine};
    GameObject& truck = t.Object("Truck");
    {
        // The hold covers the truck's colliders and body and ends with this block, before the
        // trigger and the camera are made.
        Engine::HookHold hold;
        BoxCollider& body = truck.AddComponent<BoxCollider>();
        body.size = {2.2f, 1.2f, 5.0f};
        body.center = {0, 0.9f, 0};
        GameObject& tipper =
            truck.CreateChild("Tipper"); // right across the view: the truck never moves its own camera
        // The plain view line rises from (0, 1, 0) to (0, 7, -12) and is 2.5 m up at z = -3,
        // through the tipper's middle. The rig must therefore ignore the target's own children.
        tipper.Transform().SetLocalPosition({0, 2.5f, -3});
        tipper.AddComponent<BoxCollider>().size = {2.2f, 1.5f, 2};
        truck.AddComponent<RigidBody>().is_kinematic = true;
    }
    GameObject& zone = t.Object("WorkZone");
    zone.Transform().SetPosition({0, 3, -6});
    BoxCollider& sensor = zone.AddComponent<BoxCollider>();
    // This box also lies across the view line, which is 4 m up at z = -6. Being a trigger, it must
    // not count as a wall.
    sensor.size = {10, 6, 6};
    sensor.is_trigger = true;
    CameraRig& rig = t.Add<CameraRig>("Camera");
    rig.target = truck;
    rig.height = 7;
    rig.distance = 12;
    Transform& camera = rig.Owner().Transform();
    const glm::vec3 look(0, 1, 0);
    // The look point is 1 m up and the camera 7, so the arm is 12 back and 6 up, about 13.4 m
    // long. It must keep that length while it swings.
    const float reach = std::hypot(12.0f, 6.0f); // from the look point, 1 m over the truck
    // Whether a ball of `radius` sees the look point from the camera swung down by `lower` degrees.
    auto clear_view = [&](float lower, float radius) {
        const glm::vec3 arm = camera.Position() - look;
        // The arm's angle above the horizontal, seen from the side, at first atan2(6, 12) or about
        // 26.6 degrees. The test position is rebuilt from the lowered angle at the same reach.
        const float up = std::atan2(arm.y, -arm.z) - glm::radians(lower);
        const glm::vec3 from = look + glm::vec3(0, std::sin(up), -std::cos(up)) * reach;
        return !Physics::SphereCast(look, from - look, radius, reach, true);
    };
    t.Step();
    EXPECT_NEAR(camera.Position().z, -12, 1e-3) << "the truck and the trigger are no scenery";

    // Walls across the way behind the truck: a low one some way off, a tall one close.
    struct Case
    {
        float height, behind;
    };
    // The 6 m wall is cleared by looking over its top, at roughly 42 degrees. The 16 m wall stands
    // higher than the arm can lift the camera, 1 + 13.4 = 14.4 m, so there the camera must swing
    // almost overhead and stay on the truck's side of the wall.
    for (const Case c : {Case{6, 6}, Case{16, 3}}) {
        SCOPED_TRACE(testing::Message() << c.height << " m high, " << c.behind << " m behind");
        GameObject& wall = t.Object("Wall");
        // Placed at half its height, so that it stands on the ground.
        wall.Transform().SetPosition({0, c.height / 2, -c.behind});
        wall.AddComponent<BoxCollider>().size = {30, c.height, 1};
        float highest = 0;
        for (int frame = 0; frame < 30; ++frame) {
            t.Step();
            // Checked on each frame, since a camera that shortens its arm for a moment and then
            // recovers would pass a check at the end.
            ASSERT_NEAR(glm::distance(camera.Position(), look), reach, 1e-3) << "never pulled in";
            ASSERT_NEAR(camera.Position().x, 0, 1e-3) << "straight up behind the truck";
            highest = std::max(highest, camera.Position().y);
        }
        // The ball is a little smaller than the rig's own clearance, which leaves room for
        // rounding.
        EXPECT_TRUE(clear_view(0, CameraRig::kClearance - 0.1f))
            << "the wall out of the way within half a second";
        // Two degrees lower, the view is blocked again, so the camera rose by no more than about
        // that beyond what the wall demands.
        EXPECT_FALSE(clear_view(2, CameraRig::kClearance)) << "no higher than it needs";
        // The last height is also the highest, so it neither overshot nor sank back.
        EXPECT_NEAR(camera.Position().y, highest, 1e-3) << "settled";

        wall.SetActive(false);
        t.Step();
        EXPECT_LT(camera.Position().y, highest);
        EXPECT_GT(camera.Position().y, highest - 1) << "it comes down, not drops";
        t.Run(3);
        EXPECT_NEAR(Across(camera.Position(), truck.Transform().Position()), 12, 1e-2);
        EXPECT_NEAR(camera.Position().y, 7, 1e-2);
    }
}

namespace {

// Asks the rig to overlook its points in each frame's update, as game code does, while `share` is 0 or more.
class Overlooker final : public Component
{
public:
    static void Bind(Binder<Overlooker>&) {}
    Handle<CameraRig> rig;
    std::vector<glm::vec3> points;
    // Negative means that nothing is asked; 0 is still an ask.
    float share = -1;

protected:
    void Update() override
    {
        // The rig takes a step late in the frame, so an ask made here is in time for that same
        // frame. It is repeated because an ask does not last: when it stops, the rig eases out.
        if (CameraRig* r = rig.Get(); r && share >= 0)
            r->Overlook(points, share);
    }
};

} // namespace

// Follows the overlook share from easing in, through a half ask, to easing out. It then checks
// what happens to asks that arrive while the rig is in a fixed view or disabled.
TEST(CameraRig, AskedToOverlookItLooksDownOnThePointsAndEasesOutWhenNoLongerAsked)
{
    TestScene t;
    GameObject& truck = t.Object("Truck");
    CameraRig& rig = t.Add<CameraRig>("Camera");
    rig.target = truck;
    rig.height = 7;
    rig.distance = 12;
    const float fov = 60;
    rig.Owner().AddComponent<Camera>().field_of_view = fov;
    Transform& camera = rig.Owner().Transform();
    Overlooker& asker = t.Add<Overlooker>("Asker");
    asker.rig = rig;
    // A bay 3.4 m by 7.6 m ahead and to the right of the truck, and the truck's own corners.
    for (const float x : {-1.7f, 1.7f})
        for (const float z : {-3.8f, 3.8f})
            asker.points.push_back(glm::vec3(3 + x, 0, 9 + z));
    for (const float x : {-1.1f, 1.1f})
        for (const float z : {-2.6f, 2.6f})
            asker.points.push_back(glm::vec3(x, 2, z));
    // Within the middle of the view, left and right as well as up and down.
    auto in_view = [&](glm::vec3 p) {
        // The inverse rotation brings the point into the camera's own axes, where z is the depth
        // ahead. With a 60 degree view the limit is tan 30, about 0.58, so a point 10 m deep may
        // be up to 5.8 m off the middle.
        const glm::vec3 seen = glm::inverse(camera.Rotation()) * (p - camera.Position());
        const float edge = std::tan(glm::radians(fov / 2));
        return seen.z > 0 && std::abs(seen.x / seen.z) < edge && std::abs(seen.y / seen.z) < edge;
    };
    t.Step();
    EXPECT_NEAR(camera.Position().y, 7, 1e-3);

    asker.share = 1;
    std::vector<float> heights;
    // Three seconds of frames, long enough for the easing to end; each height is kept so that the
    // path can be checked and not only its end.
    for (int frame = 0; frame < 180; ++frame) {
        t.Step();
        heights.push_back(camera.Position().y);
    }
    EXPECT_GT(heights[0], 7);
    EXPECT_LT(heights[0], 7.5f) << "it eases in";
    EXPECT_TRUE(std::is_sorted(heights.begin(), heights.end())) << "and keeps rising";
    EXPECT_GT(rig.Overlooking(), 0.99f);
    EXPECT_NEAR(camera.EulerAngles().x, CameraOverlook::kPitch, 1) << "looking down from above";
    EXPECT_NEAR(camera.EulerAngles().y, 0, 1e-3) << "still the truck's way";
    for (const glm::vec3& p : asker.points)
        EXPECT_TRUE(in_view(p)) << p.x << " " << p.z;

    asker.share = 0.5f;
    // The first frame after the ask is halved must already turn back, but by less than half a
    // metre.
    t.Step();
    EXPECT_LT(camera.Position().y, heights.back());
    EXPECT_GT(camera.Position().y, heights.back() - 0.5f) << "half asked, it eases toward half";

    asker.share = -1;
    t.Step();
    EXPECT_GT(rig.Overlooking(), 0.9f) << "no longer asked, it eases out";
    t.Run(4);
    EXPECT_LT(rig.Overlooking(), 1e-3f);
    EXPECT_NEAR(camera.Position().z, -12, 1e-2) << "back behind the truck";
    EXPECT_NEAR(camera.Position().y, 7, 1e-2);

    GameObject& view = truck.CreateChild("View");
    view.Transform().SetLocalPosition({2, 3, -4});
    rig.target = view;
    rig.RequestMode(CameraRig::kFixed);
    asker.share = 1;
    t.Step();
    // Exact equality: the ask must not shift a fixed view at all.
    EXPECT_EQ(camera.Position(), view.Transform().Position()) << "a fixed view is not overlooked";
    t.Run(1);
    // The asker keeps calling while the rig takes no steps, so the last ask is left waiting in it.
    // One more step without an ask follows, after which that ask is out of date.
    rig.SetEnabled(false); // as while the camera glides to a task view, asked all along
    t.Run(1);
    asker.share = -1;
    t.Step();
    rig.target = truck;
    rig.RequestMode(CameraRig::kSmoothFollow);
    rig.SetEnabled(true);
    t.Step();
    EXPECT_EQ(rig.Overlooking(), 0) << "an ask from before is not taken up";
    EXPECT_NEAR(camera.Position().y, 7, 1e-3);
    // The same change of mode, but with an ask in the current frame. A fresh follow has no earlier
    // position to ease from, so the share must be 1 at once.
    asker.share = 1;
    rig.RequestMode(CameraRig::kFixed);
    t.Step();
    rig.RequestMode(CameraRig::kSmoothFollow);
    t.Step();
    EXPECT_EQ(rig.Overlooking(), 1) << "a fresh follow starts where it is asked to be";
}

// Drives the same turn at two frame rates. Damping worked out per frame instead of per second
// would make the camera lag differently, which the last check compares.
TEST(CameraRig, InAFullTurnItKeepsItsDistanceAndTheRoadAheadInViewAtAnyFrameRate)
{
    float lag_at[2] = {};
    for (const int fps : {60, 30}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        TestScene t;
        GameObject& truck = t.Object("Truck");
        CameraRig& rig = t.Add<CameraRig>("Camera");
        rig.target = truck;
        rig.height = 7;
        rig.distance = 12;
        Transform& camera = rig.Owner().Transform();
        constexpr float kSpeed = 10; // m/s, about 36 km/h
        const float frame_time = 1.0f / static_cast<float>(fps);
        float yaw = 0;
        float worst_heading = 0, worst_road = 0;
        // Half a second straight, a quarter turn in a second, half a second straight.
        for (int frame = 0; frame < 2 * fps; ++frame) {
            // The turn lasts fps frames of 90 / fps degrees each, so it is a quarter turn in one
            // second at either rate: frames 30 to 89 at 60 fps, 15 to 44 at 30.
            const bool turning = frame >= fps / 2 && frame < fps * 3 / 2;
            if (turning)
                yaw += 90.0f / static_cast<float>(fps);
            truck.Transform().SetEulerAngles({0, yaw, 0});
            // Turned first and then moved, so the truck travels along its new heading.
            truck.Transform().Translate(truck.Transform().Forward() * (kSpeed * frame_time));
            t.Step(frame_time);
            const glm::vec3 at = truck.Transform().Position(), ahead = truck.Transform().Forward();
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            ASSERT_NEAR(Across(camera.Position(), at), 12, 1e-3);
            ASSERT_NEAR(camera.Position().y - at.y, 7, 1e-3);
            // The direction from the camera to the truck against the way the truck faces: how far
            // the camera is from being straight behind.
            const float heading = AngleFromAbove(at - camera.Position(), ahead);
            worst_heading = std::max(worst_heading, heading);
            worst_road = std::max(worst_road,
                                  AngleFromAbove(at + ahead * 15.0f - camera.Position(), camera.Forward()));
            // Frame number fps comes one second in at either rate, so both samples are taken at
            // the same point of the turn.
            if (frame == fps) // half way round
                lag_at[fps == 60 ? 0 : 1] = heading;
        }
        EXPECT_LT(worst_heading, 12) << "it swings round close behind";
        EXPECT_LT(worst_road, 10) << "the road 15 m ahead stays well inside the view";
        EXPECT_NEAR(AngleFromAbove(camera.Forward(), {1, 0, 0}), 0, 1) << "it has come round with the truck";

        const glm::vec3 held = camera.Position();
        Time::SetTimeScale(0);
        // The truck is turned right round during the pause, so a camera that still followed would
        // move visibly.
        truck.Transform().SetEulerAngles({0, 180, 0});
        t.Step(frame_time);
        EXPECT_EQ(camera.Position(), held) << "it stands still while paused";
    }
    EXPECT_NEAR(lag_at[0], lag_at[1], 1) << "it lags as far behind at 30 fps as at 60";
}

TEST(Minimap, ItsMarkerTurnsWithItsTargetClockwiseFromNorth)
{
    TestScene t;
    GameObject& truck = t.Object("Truck");
    Minimap& map = t.Add<Minimap>("MiniMap");
    EXPECT_EQ(map.MarkerTurn(), 0) << "no target";
    map.SetTarget(&truck);
    struct Case
    {
        glm::vec3 degrees;
        float turn;
    };
    // A yaw of 270 is expected as -90, the same direction. The last case adds pitch and roll,
    // which must not disturb the turn.
    for (const Case c : {Case{{0, 0, 0}, 0}, Case{{0, 90, 0}, 90}, Case{{0, 180, 0}, 180},
                         Case{{0, 270, 0}, -90}, Case{{0, 135, 0}, 135}, Case{{-20, 90, 8}, 90}}) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.degrees.y << ", pitch " << c.degrees.x);
        truck.Transform().SetEulerAngles(c.degrees);
        // Compared modulo a full turn: 270 against -90 differs by 360, whose remainder is 0.
        EXPECT_NEAR(std::remainder(map.MarkerTurn() - c.turn, 360.0f), 0, 1e-3);
    }
}

// The rig may trail the vehicle by a few degrees but must never turn back, even on frames in which
// the vehicle has not moved.
TEST(CameraRig, ItTurnsWithTheVehicleWithinABoundedLagAndCatchesUpPromptly)
{
    // A quarter turn in a second at 30 km/h, then straight on. The window draws at 60
    // or (a fast display) 144 frames a second, the vehicle moving on the physics' 60
    // steps a second only, so some frames see it where it was.
    for (const int fps : {60, 144}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        TestScene t;
        GameObject& truck = t.Object("Truck");
        CameraRig& rig = t.Add<CameraRig>("Camera");
        rig.target = truck;
        rig.height = 7;
        rig.distance = 12;
        Transform& camera = rig.Owner().Transform();
        constexpr float kStep = 1.0f / 60, kSpeed = 8.3f; // m/s
        const float frame_time = 1.0f / static_cast<float>(fps);
        float yaw = 0, clock = 0, stepped = 0;
        float worst_lag = 0, last_heading = 0, after = 0;
        for (int frame = 0; frame < 2 * fps; ++frame) {
            clock += frame_time;
            // At 144 fps a frame is about 6.9 ms and a step 16.7 ms, so many frames run no step.
            // The small allowance keeps rounding from pushing a step into the next frame.
            while (stepped + kStep <= clock + 1e-6f) { // the physics steps this frame
                stepped += kStep;
                // Sixty steps of 1.5 degrees make the quarter turn.
                if (stepped > 0.25f && stepped <= 1.25f)
                    yaw += 90 * kStep;
                truck.Transform().SetEulerAngles({0, yaw, 0});
                truck.Transform().Translate(truck.Transform().Forward() * (kSpeed * kStep));
            }
            t.Step(frame_time);
            const float heading = glm::degrees(std::atan2(camera.Forward().x, camera.Forward().z));
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            ASSERT_GE(heading, last_heading - 1e-3f) << "it never swings back: no jitter";
            last_heading = heading;
            worst_lag = std::max(worst_lag, yaw - heading);
            // Zero means not yet sampled, so the lag is taken at the first frame from 1.55 s on.
            if (clock >= 1.25f + 0.3f && after == 0)
                after = yaw - heading;
        }
        EXPECT_LE(worst_lag, 6.01f) << "degrees behind the vehicle's heading at most";
        EXPECT_LT(after, 0.5f) << "0.3 s after the turn";
        // Checks the test's own driving: exactly the intended number of steps fell inside the
        // turn.
        EXPECT_NEAR(yaw, 90, 1e-3);
    }
}
