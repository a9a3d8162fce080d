/*
 * Checks how Transform turns Euler angles in degrees into rotations and back, and how a child's
 * world placement is worked out from its parent's and the other way round. Expected vectors are
 * worked out by hand or built with glm, and compared axis by axis within a small tolerance.
 */
#include "tests/support/TestScene.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "axis " << i;
}
} // namespace

TEST(Transform, EulerAnglesReadBackInZeroTo360)
{
    struct Case
    {
        glm::vec3 set, read;
    };
    // Several angle triples describe one rotation, so what is read can differ from what was set.
    // An x of 120 reads as 60 with y and z turned by 180, while 280, which is -80, needs no such
    // change.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{45, 0, 0}, {45, 0, 0}},      {{350, 0, 0}, {350, 0, 0}},
        {{280, 0, 0}, {280, 0, 0}},       {{-10, 0, 0}, {350, 0, 0}},    {{0, -90, 0}, {0, 270, 0}},
        {{-270, 0, 90}, {90, 0, 90}},     {{30, 60, 90}, {30, 60, 90}},  {{0, 720, 0}, {0, 0, 0}},
        {{10, 200, 300}, {10, 200, 300}}, {{120, 0, 0}, {60, 180, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set.x << ", " << c.set.y << ", " << c.set.z);
        const glm::vec3 read = Transform::ToEuler(Transform::FromEuler(c.set));
        for (int i = 0; i < 3; ++i) {
            // Measures the gap around the circle: 359.9999 read for 0 is 0.0001 apart, not
            // 359.9999. The range checks below still demand a reading from 0 up to but not
            // including 360.
            const float apart = std::fmod(std::abs(read[i] - c.read[i]), 360.0f);
            EXPECT_LT(std::min(apart, 360 - apart), 1e-3f) << "axis " << i << " reads " << read[i];
            EXPECT_GE(read[i], 0);
            EXPECT_LT(read[i], 360);
        }
    }
}

TEST(Transform, EulerAnglesApplyZThenXThenY)
{
    const glm::quat q = Transform::FromEuler({90, 90, 90});
    // z turns +x to +y, x then turns +y to +z, y then turns +z to +x.
    ExpectNear(q * glm::vec3(1, 0, 0), {1, 0, 0}, 1e-5f);
    // The rightmost factor acts on the vector first, so this product is z, then x, then y.
    const glm::mat4 m = glm::rotate(glm::mat4(1), glm::radians(90.f), {0, 1, 0}) *
                        glm::rotate(glm::mat4(1), glm::radians(90.f), {1, 0, 0}) *
                        glm::rotate(glm::mat4(1), glm::radians(90.f), {0, 0, 1});
    for (glm::vec3 v : {glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(1, 2, 3)})
        ExpectNear(q * v, glm::vec3(m * glm::vec4(v, 0)), 1e-5f);
}

TEST(Transform, WorldPlacementFollowsTheParentChain)
{
    TestScene t;
    GameObject& parent = t.Object("Parent");
    parent.Transform().SetPosition({10, 0, 0});
    parent.Transform().SetEulerAngles({0, 90, 0});
    parent.Transform().SetLocalScale({2, 2, 2});
    GameObject& child = parent.CreateChild("Child");
    child.Transform().SetLocalPosition({0, 0, 1});

    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), the 90 degree turn
    // about y makes it (2, 0, 0), and the parent's position brings it to (12, 0, 0).
    ExpectNear(child.Transform().Position(), {12, 0, 0});
    ExpectNear(child.Transform().EulerAngles(), {0, 90, 0});
    ExpectNear(child.Transform().LossyScale(), {2, 2, 2});
    ExpectNear(child.Transform().Forward(), {1, 0, 0});
    ExpectNear(parent.Transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});

    child.Transform().SetPosition({10, 5, 0});
    // World setters undo the parent: 5 up is 2.5 at scale 2, and a world angle of 0 under a parent
    // at 90 is -90, read as 270. ExpectNear does not wrap, so the final angle has to read near 0,
    // not just under 360.
    ExpectNear(child.Transform().LocalPosition(), {0, 2.5f, 0});
    child.Transform().SetEulerAngles({0, 0, 0});
    ExpectNear(child.Transform().LocalEulerAngles(), {0, 270, 0});
    child.Transform().Rotate({0, 90, 0});
    ExpectNear(child.Transform().LocalEulerAngles(), {0, 0, 0});
}
