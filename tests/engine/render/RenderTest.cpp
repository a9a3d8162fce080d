#include "engine/render/CameraRig.h"
#include "engine/render/Renderers.h"
#include "tests/support/TestScene.h"

#include <glm/geometric.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

TEST(Mesh, PrimitivesHaveTheirSizeAndOutwardFacingTriangles)
{
    struct Case
    {
        const char* name;
        size_t triangles;
        glm::vec3 low, high;
    };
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
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->TriangleCount(), c.triangles);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(mesh->BoundsMin()[i], c.low[i], 1e-4);
            EXPECT_NEAR(mesh->BoundsMax()[i], c.high[i], 1e-4);
        }
        ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
        ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
        int inward = 0;
        for (const auto& sub : mesh->sub_meshes)
            for (size_t t = 0; t + 2 < sub.indices.size(); t += 3) {
                const glm::vec3 a = mesh->positions[sub.indices[t]], b = mesh->positions[sub.indices[t + 1]],
                                c3 = mesh->positions[sub.indices[t + 2]];
                const glm::vec3 face = glm::cross(b - a, c3 - a);
                if (glm::length(face) < 1e-8f)
                    continue; // the sphere's poles
                if (glm::dot(face, mesh->normals[sub.indices[t]]) < 0)
                    ++inward;
            }
        EXPECT_EQ(inward, 0);
    }
    EXPECT_EQ(Mesh::Primitive("Teapot"), nullptr);
}

TEST(Material, ARendererChangesOnlyItsOwnCopy)
{
    TestScene t;
    auto shared = std::make_shared<Material>("road");
    shared->color = {0.2f, 0.2f, 0.2f, 1};
    MeshRenderer& a = t.Add<MeshRenderer>("A");
    MeshRenderer& b = t.Add<MeshRenderer>("B");
    a.materials = b.materials = {shared};
    a.OwnMaterial().main_texture_offset = {0, 0.5f};
    a.OwnMaterial().color.r = 1;
    EXPECT_EQ(&a.OwnMaterial(), a.materials.front().get()) << "the same copy each time";
    EXPECT_EQ(b.materials.front(), shared);
    EXPECT_EQ(shared->main_texture_offset, glm::vec2(0));
    EXPECT_FLOAT_EQ(a.materials.front()->color.r, 1);
    EXPECT_FLOAT_EQ(a.materials.front()->color.g, 0.2f) << "copied from the shared one";
}

TEST(Material, BadMaterialFilesAreRefused)
{
    auto none = [](const std::string&) { return std::shared_ptr<Sprite>(); };
    for (const auto& [text, reason] : std::vector<std::pair<std::string, std::string>>{
             {"[", "malformed JSON"},
             {R"({"color": [1, 0]})", "color expects 3 to 4 numbers"},
             {R"({"tiling": "big"})", "tiling expects 2 to 2 numbers"},
             {R"({"shine": 1})", "unknown key \"shine\""}}) {
        SCOPED_TRACE(text);
        try {
            Material::Read("m", text, "materials/m.json", none);
            ADD_FAILURE() << "accepted";
        } catch (const EngineError& e) {
            EXPECT_THAT(e.what(), HasSubstr(reason));
        }
    }
    auto good = Material::Read("asphalt", R"({"color": [0.1, 0.1, 0.1], "tiling": [4, 8]})", "x", none);
    EXPECT_EQ(good->main_texture_scale, glm::vec2(4, 8));
}

TEST(LineRenderer, PointsAreSetByIndexWithinTheCount)
{
    TestScene t;
    LineRenderer& line = t.Add<LineRenderer>();
    line.SetPointCount(2);
    line.SetPoint(0, {1, 1.1f, 0});
    line.SetPoint(1, {2, 1.1f, 0});
    line.SetPoint(2, {9, 9, 9});  // beyond the count: ignored
    line.SetPoint(-1, {9, 9, 9});
    line.SetPointCount(3);
    EXPECT_EQ(line.PointCount(), 3);
    EXPECT_EQ(line.points[1], glm::vec3(2, 1.1f, 0));
    EXPECT_EQ(line.points[2], glm::vec3(0));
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
    sparks.gravity = glm::vec3(0);
    t.Run(0.2f);
    ASSERT_FALSE(sparks.Particles().empty());
    const auto before = sparks.Particles();
    for (const auto& p : before)
        EXPECT_GT(p.velocity.y, 0);
    Time::SetTimeScale(0);
    t.Run(1);
    EXPECT_EQ(sparks.Particles().size(), before.size());
    EXPECT_EQ(sparks.Particles().front().position, before.front().position);
}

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
    EXPECT_NEAR(behind.z, 10 - rig.distance, 1e-3) << "a fresh follow starts where it wants to be";
    EXPECT_NEAR(behind.y, rig.height, 1e-3);
    EXPECT_NEAR(rig.Owner().Transform().EulerAngles().y, 0, 1e-3) << "looking at the truck";

    rig.SetEnabled(false);
    rig.target = view;
    rig.RequestMode(CameraRig::kFixed);
    t.Step();
    EXPECT_EQ(rig.Mode(), CameraRig::kSmoothFollow) << "waits while disabled";
    EXPECT_EQ(rig.Requested(), CameraRig::kFixed);
    rig.SetEnabled(true);
    t.Step();
    EXPECT_EQ(rig.Mode(), CameraRig::kFixed);
    EXPECT_EQ(rig.Requested(), CameraRig::kNone) << "taken, then cleared";
    EXPECT_NEAR(glm::length(rig.Owner().Transform().Position() - view.Transform().Position()), 0, 1e-4);
    EXPECT_NEAR(rig.Owner().Transform().EulerAngles().x, 30, 1e-2);

    rig.target = truck;
    rig.RequestMode(CameraRig::kSmoothFollow);
    truck.Transform().SetPosition({50, 0, 10});
    t.Step();
    EXPECT_NEAR(rig.Owner().Transform().Position().x, 50, 1e-3) << "a change of mode starts afresh";
    truck.Transform().SetPosition({60, 0, 10});
    t.Step();
    const float x = rig.Owner().Transform().Position().x;
    EXPECT_GT(x, 50);
    EXPECT_LT(x, 60) << "then it trails with damping";
}
