/*
 * Reads compound meshes from JSON text and checks the geometry that comes out, or the error that
 * is thrown. One cart with scaled, turned and mirrored parts covers triangle counts, bounds,
 * winding, normals and texture coordinates together. A table of broken files then checks that each
 * refusal names the file and the reason.
 */
#include "engine/render/CompoundMesh.h"
#include "engine/core/EngineError.h"

#include <glm/geometric.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

namespace {

// Triangles whose winding runs against their vertices' normals.
int InwardTriangles(const Mesh& mesh, const Mesh::SubMesh& sub)
{
    // The cross product of two edges gives the side a triangle faces by its winding, and a
    // negative dot product with the stored normal means the two disagree. Triangles with almost no
    // area are skipped, as their direction is only rounding noise.
    int inward = 0;
    for (size_t t = 0; t + 2 < sub.indices.size(); t += 3) {
        const glm::vec3 a = mesh.positions[sub.indices[t]], b = mesh.positions[sub.indices[t + 1]],
                        c = mesh.positions[sub.indices[t + 2]];
        const glm::vec3 face = glm::cross(b - a, c - a);
        if (glm::length(face) > 1e-8f && glm::dot(face, mesh.normals[sub.indices[t]]) < 0)
            ++inward;
    }
    return inward;
}

} // namespace

TEST(CompoundMesh, PartsArePlacedScaledAndTurnedIntoOneSubMeshASlot)
{
    // A 2 m slab on top, a wheel on its side at the right, a mirrored box at the left.
    const auto mesh = ReadCompoundMesh("cart", R"({"parts": [
        {"shape": "Box", "position": [0, 1, 0], "scale": [2, 1, 1], "slot": 0},
        {"shape": "Cylinder", "position": [1.5, 0, 0], "rotation": [0, 0, 90], "scale": [1, 0.25, 1], "slot": 1},
        {"shape": "Box", "position": [-1.5, 0, 0], "scale": [-0.5, 0.5, 0.5], "slot": 0},
        {"shape": "Cylinder", "sides": 6, "position": [0, 0, 0], "scale": [0.2, 0.25, 0.2], "slot": 1}]})",
                                       "meshes/cart.json");
    ASSERT_EQ(mesh->sub_meshes.size(), 2u);
    // Twelve triangles a box, in one sub-mesh although the wheel stands between the two in the
    // list.
    EXPECT_EQ(mesh->sub_meshes[0].indices.size() / 3, 24u) << "both boxes";
    // The rod has four triangles for each of its six sides. At the same rate the wheel, which
    // gives no count, has 24 sides.
    EXPECT_EQ(mesh->sub_meshes[1].indices.size() / 3, 96u + 24u) << "the wheel, and a six-sided rod";
    const glm::vec3 low = mesh->BoundsMin(), high = mesh->BoundsMax();
    // The mirrored box reaches 0.25 m left of -1.5. The wheel lies with its axle along x and
    // reaches 0.25 m right of 1.5, and its 0.5 m radius sets the lowest y. The slab's top is at 1
    // + 0.5.
    const glm::vec3 want_low(-1.75f, -0.5f, -0.5f), want_high(1.75f, 1.5f, 0.5f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(low[i], want_low[i], 1e-4f) << "axis " << i;
        EXPECT_NEAR(high[i], want_high[i], 1e-4f) << "axis " << i;
    }
    for (const Mesh::SubMesh& sub : mesh->sub_meshes)
        EXPECT_EQ(InwardTriangles(*mesh, sub), 0) << "mirrored and turned parts still face out";
    ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
    // The slab's top: its texture coordinates are metres across it, 2 m along x.
    float u_low = 1e9f, u_high = -1e9f;
    // The height limit picks out the slab, whose top is at 1.5. The other upward faces end at 0.5
    // or below.
    for (size_t i = 0; i < mesh->positions.size(); ++i)
        if (mesh->normals[i].y > 0.99f && mesh->positions[i].y > 1.4f) {
            u_low = std::min(u_low, mesh->uvs[i].x);
            u_high = std::max(u_high, mesh->uvs[i].x);
        }
    EXPECT_NEAR(u_high - u_low, 2, 1e-4f);
}

TEST(CompoundMesh, BadMeshFilesAreRefusedNamingThePart)
{
    // Parts are counted from 0, so the fault in the second box is reported as part 1. The last
    // file is sound part by part, but using slot 1 alone leaves slot 0 without triangles.
    for (const auto& [text, reason] : std::vector<std::pair<std::string, std::string>>{
             {"[", "malformed JSON"},
             {R"({"parts": []})", "expects {\"parts\""},
             {R"({"parts": [{"shape": "Teapot", "slot": 0}]})", "part 0: no shape \"Teapot\""},
             {R"({"parts": [{"shape": "Box"}]})", "part 0: slot expects a material index"},
             {R"({"parts": [{"shape": "Box", "slot": 0}, {"shape": "Box", "slot": 0, "scale": [1, 2]}]})",
              "part 1: scale expects three numbers"},
             {R"({"parts": [{"shape": "Cylinder", "slot": 0, "sides": 2}]})",
              "part 0: sides expects a whole number"},
             {R"({"parts": [{"shape": "Box", "slot": 1}]})", "no part uses slot 0"}}) {
        SCOPED_TRACE(text);
        try {
            ReadCompoundMesh("m", text, "meshes/m.json");
            // Reached only when nothing was thrown. Without it an accepted bad file would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const EngineError& e) {
            EXPECT_THAT(e.what(), HasSubstr("meshes/m.json"));
            EXPECT_THAT(e.what(), HasSubstr(reason));
        }
    }
}
