/*
 * Cuts meshes and scene objects with a plane and checks the geometry and the components that
 * result. The first tests work on bare meshes: they compare volumes, look for open edges, and
 * inspect the caps, the new faces that close each half where the plane went through. The later
 * ones cut an object in a scene with physics, where the original keeps one half and a new object
 * gets the other, and materials, colliders and masses must follow. A plane that does not divide
 * the mesh must leave everything as it was.
 */
#include "engine/render/MeshCutter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/Meshes.h"
#include "tests/support/TestScene.h"

#include <glm/gtc/quaternion.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

using testing::HasSubstr;

namespace {

// Positions within a hair of each other are one point, as the cutter welds them.
struct Welded
{
    std::vector<glm::vec3> points;
    // Gives the index of the first known point within 1e-4, or adds a new one. Meshes repeat a
    // position where normals or texture coordinates differ, so comparing vertex indices would show
    // gaps at every hard edge. The search is linear, which is fine for meshes of this size.
    uint32_t Of(glm::vec3 p)
    {
        for (uint32_t i = 0; i < points.size(); ++i)
            if (glm::length(points[i] - p) < 1e-4f)
                return i;
        points.push_back(p);
        return static_cast<uint32_t>(points.size() - 1);
    }
};

// Every edge of every triangle met by the same edge the other way round: the
// piece is closed, and consistently wound. Says which edge is not.
testing::AssertionResult Closed(const Mesh& m)
{
    Welded w;
    // Counts each edge by direction. In a closed piece with consistent winding, neighbouring
    // triangles run along their shared edge in opposite directions. Counts are compared, not mere
    // presence, so an edge shared by four triangles passes when it is used twice each way.
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (const auto& s : m.sub_meshes)
        for (size_t i = 0; i < s.indices.size(); i += 3) {
            const uint32_t v[3] = {w.Of(m.positions[s.indices[i]]), w.Of(m.positions[s.indices[i + 1]]),
                                   w.Of(m.positions[s.indices[i + 2]])};
            // An edge whose two ends weld to one point has no length and no partner to look for,
            // so it is left out.
            for (int k = 0; k < 3; ++k)
                if (v[k] != v[(k + 1) % 3])
                    ++edges[{v[k], v[(k + 1) % 3]}];
        }
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        if (reverse == edges.end() || reverse->second != count) {
            const glm::vec3 a = w.points[edge.first], b = w.points[edge.second];
            return testing::AssertionFailure() << "open edge (" << a.x << " " << a.y << " " << a.z << ") -> ("
                                               << b.x << " " << b.y << " " << b.z << ")";
        }
    }
    return testing::AssertionSuccess();
}

// Of the sub-meshes before `end`: the source's faces, split or whole.
float SmallestTriangle(const Mesh& m, size_t end)
{
    // Stays at the largest float if there are no triangles before `end`, so a check for a minimum
    // area then passes.
    float smallest = std::numeric_limits<float>::max();
    for (size_t sub = 0; sub < end; ++sub)
        for (size_t i = 0, n = m.sub_meshes[sub].indices.size(); i < n; i += 3) {
            const auto& s = m.sub_meshes[sub];
            const glm::vec3 a = m.positions[s.indices[i]], b = m.positions[s.indices[i + 1]],
                            c = m.positions[s.indices[i + 2]];
            // The cross product's length is the area of the parallelogram on the two sides; half
            // of it is the triangle.
            smallest = std::min(smallest, glm::length(glm::cross(b - a, c - a)) / 2);
        }
    return smallest;
}

// The outer cube has volume 8 and the inner one, turned inside out by the last argument, takes 1
// away. That gives the 7 expected in the cases below.
std::shared_ptr<Mesh> HollowBox()
{
    auto m = std::make_shared<Mesh>("Hollow");
    meshes::AddBox(*m, glm::vec3(0), glm::vec3(2));
    meshes::AddBox(*m, glm::vec3(0), glm::vec3(1), true);
    return m;
}

} // namespace

TEST(MeshCutter, CutsClosedMeshesIntoTwoClosedPiecesOfTheWholeVolume)
{
    struct Case
    {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        glm::vec3 point, normal;
        // 0 means no exact figure is given: the cutter's own measure of the uncut mesh is used,
        // and the checks for closed edges and slivers are skipped.
        float volume;
    };
    // Measured, not worked out from the radius, because a sphere made of flat triangles holds less
    // than a true one.
    const float sphere_volume = MeshCutter::Volume(*meshes::Sphere(12, 20));
    // The cases aim at planes that meet existing vertices, where a cutter easily makes slivers or
    // open edges. For example, {1, 0, -1} through the origin is the plane x = z, which holds four
    // corners of the unit cube. The plane x + y - z = 0.5 holds three and takes off the corner at
    // (0.5, 0.5, -0.5), a sixth of the volume.
    const Case cases[] = {
        {"a cube, tilted plane", Mesh::Primitive("Box"), {0.1f, 0, 0}, {1, 0.3f, 0.2f}, 1},
        {"a cube, through four of its vertices", Mesh::Primitive("Box"), {0, 0, 0}, {1, 0, -1}, 1},
        {"a cube, through one corner and across", Mesh::Primitive("Box"), {0.5f, 0.5f, 0.5f}, {1, 1, -1}, 1},
        {"a sphere", meshes::Sphere(12, 20), {0, 0.1f, 0.05f}, {0.2f, 1, -0.3f}, sphere_volume},
        {"a sphere, through a ring of its vertices",
         meshes::Sphere(12, 20),
         {0, 0, 0},
         {0, 1, 0},
         sphere_volume},
        {"the shipped sphere, its seam not quite met",
         Mesh::Primitive("Sphere"),
         {0.05f, 0, 0},
         {1, 0.1f, 0},
         0},
        {"an arch, across both legs (two caps on one side)", meshes::Arch(), {0, 0.5f, 0}, {0, 1, 0}, 5},
        {"an arch, slanted through leg and bar", meshes::Arch(), {1.5f, 1, 0.5f}, {1, 1, 0.1f}, 5},
        {"a hollow box (a cap with a hole)", HollowBox(), {0, 0.1f, 0}, {0, 1, 0}, 7},
        {"a hollow box, slanted", HollowBox(), {0, 0, 0}, {0.3f, 1, 0.5f}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One past the last sub-mesh, so the caps get a sub-mesh of their own and can be checked
        // apart from the source's faces.
        const size_t cap = c.mesh->sub_meshes.size();
        const MeshCutter::Halves halves = MeshCutter::CutMesh(*c.mesh, c.point, c.normal, cap);
        ASSERT_TRUE(halves);
        const float whole = c.volume > 0 ? c.volume : MeshCutter::Volume(*c.mesh);
        const float behind = MeshCutter::Volume(*halves.behind),
                    in_front = MeshCutter::Volume(*halves.in_front);
        EXPECT_GT(behind, 0);
        EXPECT_GT(in_front, 0);
        EXPECT_NEAR(behind + in_front, whole, whole * 0.001f);
        // The cases give normals of any length. The distances and dot products below are only
        // right with a unit normal.
        const glm::vec3 n = glm::normalize(c.normal);
        // Each cap looks away from its own piece: the half behind the plane is closed by faces
        // along n, the half in front by faces along -n.
        for (const auto& [piece, outward] : {std::pair{halves.behind, n}, std::pair{halves.in_front, -n}}) {
            if (c.volume > 0) { // the shipped sphere is open along its seam by a hair, and has flat triangles
                EXPECT_TRUE(Closed(*piece));
                // Only the sub-meshes before `cap` are measured, because a cap triangle is allowed
                // to have almost no area.
                EXPECT_GT(SmallestTriangle(*piece, cap), 1e-6f) << "no slivers";
            }
            ASSERT_EQ(piece->sub_meshes.size(), cap + 1);
            const auto& caps = piece->sub_meshes[cap].indices;
            ASSERT_FALSE(caps.empty());
            for (size_t i = 0; i < caps.size(); i += 3) {
                const glm::vec3 a = piece->positions[caps[i]], b = piece->positions[caps[i + 1]],
                                d = piece->positions[caps[i + 2]];
                // Points in line along a flat side may make a cap triangle of next to no area.
                EXPECT_GT(glm::dot(glm::cross(b - a, d - a), outward), -1e-7f)
                    << "a cap faces out of its piece";
                EXPECT_NEAR(glm::dot(a - c.point, n), 0, 1e-4f) << "caps lie in the plane";
            }
            // New vertices lie between old ones, so their texture coordinates must stay within 0
            // to 1. A blend of two different unit normals comes out shorter than 1 and has to be
            // brought back to length.
            for (size_t v = 0; v < piece->positions.size(); ++v) {
                EXPECT_GE(piece->uvs[v].x, -1e-5f);
                EXPECT_LE(piece->uvs[v].x, 1 + 1e-5f);
                EXPECT_GE(piece->uvs[v].y, -1e-5f);
                EXPECT_LE(piece->uvs[v].y, 1 + 1e-5f);
                EXPECT_NEAR(glm::length(piece->normals[v]), 1, 1e-4f);
            }
            for (uint32_t i : caps)
                EXPECT_NEAR(glm::dot(piece->normals[i], outward), 1, 1e-5f) << "cap normals point out";
        }
    }
}

TEST(MeshCutter, InterpolatesTheCutEdgesAttributes)
{
    // A cube cut half-way up: the side faces' new corners sit half-way up their
    // texture too, and keep the faces' normals.
    const auto cube = Mesh::Primitive("Box");
    // The cube reaches from -0.5 to 0.5. Caps are sent to sub-mesh 1, so sub-mesh 0 holds only
    // what is left of the original faces.
    const MeshCutter::Halves halves = MeshCutter::CutMesh(*cube, {0, 0, 0}, {0, 1, 0}, 1);
    ASSERT_TRUE(halves);
    int middles = 0;
    const auto& sides = halves.behind->sub_meshes[0].indices;
    for (uint32_t i : sides)
        if (std::abs(halves.behind->positions[i].y) < 1e-6f) {
            // The cube's own corners are at y = 0.5 and -0.5, so a vertex found at 0 was made by
            // the cut. Counting them keeps the test from passing when the loop finds none.
            ++middles;
            EXPECT_NEAR(halves.behind->uvs[i].y, 0.5f, 1e-6f);
            EXPECT_NEAR(glm::length(halves.behind->normals[i]), 1, 1e-6f);
            EXPECT_NEAR(halves.behind->normals[i].y, 0, 1e-6f);
        }
    EXPECT_GT(middles, 0);
    EXPECT_NEAR(MeshCutter::Volume(*halves.behind), 0.5f, 1e-5f);
}

TEST(MeshCutter, APlaneThatMissesOrOnlyTouchesCutsNothing)
{
    struct Case
    {
        const char* what;
        glm::vec3 point, normal;
    };
    // Touching is not cutting: in the first four cases the whole cube lies on one side of the
    // plane or in it. No point has x + y + z above 1.5, so the plane through that corner meets the
    // cube there alone. Comparisons with a NaN are false, so such a normal cannot sort vertices to
    // either side and must be refused as well.
    const Case cases[] = {
        {"beside the cube", {2, 0, 0}, {1, 0, 0}},
        {"along its top face", {0, 0.5f, 0}, {0, 1, 0}},
        {"along its top face, turned over", {0, 0.5f, 0}, {0, -1, 0}},
        {"touching one corner", {0.5f, 0.5f, 0.5f}, {1, 1, 1}},
        {"with no direction", {0, 0, 0}, {0, 0, 0}},
        {"with a direction of no number", {0, 0, 0}, {std::nanf(""), 0, 0}},
    };
    const auto cube = Mesh::Primitive("Box");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MeshCutter::Halves halves = MeshCutter::CutMesh(*cube, c.point, c.normal, 1);
        EXPECT_FALSE(halves.behind);
        EXPECT_FALSE(halves.in_front);
    }
    Mesh broken("Broken");
    broken.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Index 7 points past the three positions. The cutter must return empty halves instead of
    // reading there.
    broken.sub_meshes = {{{0, 1, 7}}};
    EXPECT_FALSE(MeshCutter::CutMesh(broken, {0.5f, 0, 0}, {1, 0, 0}, 1)) << "an index past the vertices";
}

TEST(MeshCutter, APlaneAlongAnInnerFaceSplitsWithoutCaps)
{
    // Two cubes stacked into one closed mesh sharing the plane y = 0 as a ring of
    // vertices: cut there, each cube's faces go to their side and the caps close them.
    auto stack = std::make_shared<Mesh>("Stack");
    // The boxes fill y from 0 to 1 and from -1 to 0, so each already has a face in the cutting
    // plane, and the two faces look in opposite directions.
    meshes::AddBox(*stack, {0, 0.5f, 0}, glm::vec3(1));
    meshes::AddBox(*stack, {0, -0.5f, 0}, glm::vec3(1));
    const MeshCutter::Halves halves = MeshCutter::CutMesh(*stack, {0, 0, 0}, {0, 1, 0}, 1);
    ASSERT_TRUE(halves);
    EXPECT_NEAR(MeshCutter::Volume(*halves.behind), 1, 1e-5f);
    EXPECT_NEAR(MeshCutter::Volume(*halves.in_front), 1, 1e-5f);
    // Six faces of two triangles make 12. A larger count would mean a cap laid over a face that
    // already closes the piece.
    EXPECT_EQ(halves.behind->TriangleCount(), 12u) << "each cube whole, no cap over its own face";
    EXPECT_EQ(halves.in_front->TriangleCount(), 12u);
}

namespace {

// A scene with a physics world, the slab's material and a separate one for cut faces. The world is
// built on the scene's engine, which the base class sets up before the members here.
struct CutScene : TestScene
{
    PhysicsWorld world{engine};
    std::shared_ptr<Material> stone = std::make_shared<Material>("Stone");
    std::shared_ptr<Material> cut = std::make_shared<Material>("Cut");

    // The unit box is scaled to 4 by 0.5 by 2 around (10, 1, 0), so it reaches from x = 8 to x =
    // 12. That holds under a parent too, as long as the parent stands at the origin without turn
    // or scale.
    GameObject& Slab(GameObject* parent = nullptr)
    {
        GameObject& slab = parent ? parent->CreateChild("Slab") : Object("Slab");
        slab.SetTag("Finish");
        slab.Transform().SetLocalPosition({10, 1, 0});
        slab.Transform().SetLocalScale({4, 0.5f, 2});
        MeshRenderer& r = slab.AddComponent<MeshRenderer>();
        r.mesh = Mesh::Primitive("Box");
        r.materials = {stone};
        slab.AddComponent<BoxCollider>();
        return slab;
    }
};

} // namespace

TEST(MeshCutter, CutsAnObjectIntoItselfAndANewPieceBesideIt)
{
    CutScene s;
    GameObject& yard = s.Object("Yard");
    GameObject& slab = s.Slab(&yard);
    slab.AddComponent<RigidBody>().mass = 100;
    s.Step();
    // A plane across the slab's long side, 1 m right of its middle (world space).
    const MeshCutter::Pieces pieces = MeshCutter::Cut(slab, {11, 1, 0}, {1, 0, 0}, s.cut);
    // The original object stays alive as the first piece, so references to it remain good; only
    // the second piece is a new object.
    ASSERT_EQ(pieces.first, &slab);
    ASSERT_TRUE(pieces.second);
    GameObject& second = *pieces.second;
    EXPECT_EQ(second.Name(), "Slab");
    EXPECT_EQ(second.Tag(), "Finish");
    EXPECT_EQ(second.Parent(), &yard);
    // Both pieces keep the same position and scale. The meshes themselves hold the difference, so
    // the halves fit together without being moved.
    EXPECT_EQ(second.Transform().Position(), slab.Transform().Position());
    EXPECT_EQ(second.Transform().LossyScale(), slab.Transform().LossyScale());

    const MeshRenderer& kept = *slab.GetComponent<MeshRenderer>();
    const MeshRenderer& made = *second.GetComponent<MeshRenderer>();
    // Materials go by sub-mesh: stone for the old faces in slot 0, the cut material for the caps
    // in slot 1. The new piece needs the same list in the same order.
    EXPECT_EQ(kept.materials, (std::vector<std::shared_ptr<Material>>{s.stone, s.cut}));
    EXPECT_EQ(made.materials, kept.materials);
    // In the slab's own space the plane is x = 0.25: three quarters stay.
    EXPECT_NEAR(kept.mesh->BoundsMax().x, 0.25f, 1e-5f);
    // World x = 11 is 1 m from the middle of a slab scaled by 4, so 1 / 4 = 0.25 in its own space.
    // The new piece begins where the kept one ends.
    EXPECT_NEAR(made.mesh->BoundsMin().x, 0.25f, 1e-5f);
    const BoxCollider& kept_box = *slab.GetComponent<BoxCollider>();
    // The kept part runs from -0.5 to 0.25: its size is 0.75 and its centre (-0.5 + 0.25) / 2 =
    // -0.125. Size and centre must change together, or the collider would no longer cover the
    // mesh.
    EXPECT_NEAR(kept_box.size.x, 0.75f, 1e-5f);
    EXPECT_NEAR(kept_box.center.x, -0.125f, 1e-5f);
    const BoxCollider* made_box = second.GetComponent<BoxCollider>();
    ASSERT_TRUE(made_box);
    EXPECT_NEAR(made_box->size.x, 0.25f, 1e-5f);
    // Mass is shared out by volume: three quarters of 100 stay and one quarter goes, so the total
    // is unchanged.
    EXPECT_NEAR(slab.GetComponent<RigidBody>()->mass, 75, 1e-3f);
    ASSERT_TRUE(second.GetComponent<RigidBody>());
    EXPECT_NEAR(second.GetComponent<RigidBody>()->mass, 25, 1e-3f);

    // The physics sees the new shapes: a ray down where the cut-off quarter was
    // hits the new piece, not the old slab.
    s.Step();
    // The new piece covers x from 11 to 12 and the ray comes down at 11.5. An old collider left at
    // full length would still be in its way.
    const auto hit = Physics::Raycast({11.5f, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Owner(), &second);

    // Cut again with the same cap material: the caps join the sub-mesh it already has.
    const MeshCutter::Pieces again = MeshCutter::Cut(slab, {9, 1, 0}, {1, 0, 0}, s.cut);
    ASSERT_TRUE(again.second);
    // The slab's material list already holds the cut material. A third sub-mesh here would mean
    // that each further cut adds another slot.
    EXPECT_EQ(slab.GetComponent<MeshRenderer>()->mesh->sub_meshes.size(), 2u);
    EXPECT_TRUE(Closed(*slab.GetComponent<MeshRenderer>()->mesh));
}

TEST(MeshCutter, LeavesAnObjectItCannotCutAloneWithAWarning)
{
    struct Case
    {
        const char* what;
        bool mesh;
        glm::vec3 normal;
        // Null marks the plane that misses: nothing is cut there either, but that is no mistake,
        // so nothing may be logged.
        const char* warning;
    };
    const Case cases[] = {
        {"no mesh", false, {1, 0, 0}, "/Slab cannot be cut: it shows no mesh"},
        {"a zero normal", true, {0, 0, 0}, "/Slab cannot be cut: the cutting plane has no direction"},
        {"a plane that misses", true, {0, 1, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CutScene s;
        GameObject& slab = s.Slab();
        // The renderer stays but shows nothing, so the comparison with `before` further down is
        // then between two empty pointers.
        if (!c.mesh)
            slab.GetComponent<MeshRenderer>()->mesh.reset();
        const auto before = slab.GetComponent<MeshRenderer>()->mesh;
        // This slab has no parent, so a piece made by mistake beside it would show up as one more
        // root.
        const size_t roots = s.Scene().RootCount();
        // The two cases that warn put the plane through the slab's middle, so its position cannot
        // be the reason for the refusal. The third lifts a level plane to y = 30, far above a slab
        // that ends at 1.25.
        const glm::vec3 anchor = c.warning ? glm::vec3(10, 1, 0) : glm::vec3(10, 30, 0);
        const MeshCutter::Pieces pieces = MeshCutter::Cut(slab, anchor, c.normal, s.cut);
        EXPECT_EQ(pieces.first, &slab);
        EXPECT_FALSE(pieces.second);
        EXPECT_EQ(s.Scene().RootCount(), roots);
        EXPECT_EQ(slab.GetComponent<MeshRenderer>()->mesh, before);
        // The cut material must not be added when there is no cap to wear it.
        EXPECT_EQ(slab.GetComponent<MeshRenderer>()->materials.size(), 1u);
        if (c.warning)
            EXPECT_THAT(s.log.Errors(), testing::ElementsAre(HasSubstr(c.warning)));
        else
            EXPECT_TRUE(s.log.Errors().empty());
    }
}
