#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace {

float NormalizeDegrees(float degrees)
{
    float a = std::fmod(degrees, 360.0f);
    if (a < 0)
        a += 360.0f;
    // -1e-6 + 360 rounds to 360 in float.
    return a >= 360.0f ? 0.0f : a;
}

glm::vec3 SafeDivide(glm::vec3 a, glm::vec3 b)
{
    glm::vec3 r;
    for (int i = 0; i < 3; ++i)
        r[i] = b[i] == 0 ? 0 : a[i] / b[i];
    return r;
}

} // namespace

glm::quat Transform::FromEuler(glm::vec3 degrees)
{
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::ToEuler(glm::quat rotation)
{
    // With R = Ry(y) Rx(x) Rz(z): R[1][2] = -sin x, R[0][2] = sin y cos x,
    // R[2][2] = cos y cos x, R[1][0] = cos x sin z, R[1][1] = cos x cos z
    // (row, column). glm stores columns first, so R[r][c] is m[c][r].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sin_x = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sin_x), y, z;
    if (std::abs(sin_x) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: only y - z (or y + z) is defined; put it all in z, so
        // (-270, 0, 90) reads back as (90, 0, 90). With y = 0, R[0][0] = cos z
        // and R[0][1] = -sin z.
        y = 0;
        z = std::atan2(-m[1][0], m[0][0]);
    }
    const glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {NormalizeDegrees(d.x), NormalizeDegrees(d.y), NormalizeDegrees(d.z)};
}

const Transform* Transform::ParentTransform() const
{
    const GameObject* parent = owner.Parent();
    return parent ? &parent->Transform() : nullptr;
}

glm::vec3 Transform::LocalEulerAngles() const
{
    return ToEuler(local_rotation);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees)
{
    local_rotation = FromEuler(degrees);
    Changed();
}

void Transform::Changed()
{
    ++version;
    NoteWatchedChange();
    if (!world.valid)
        return; // nothing below was worked out since it last changed
    world.valid = false;
    for (size_t i = 0; i < owner.ChildCount(); ++i)
        owner.Child(i).Transform().Changed();
}

const Transform::WorldCache& Transform::World() const
{
    if (world.valid)
        return world;
    const glm::mat4 local = glm::translate(glm::mat4(1), local_position) * glm::mat4_cast(local_rotation) *
                            glm::scale(glm::mat4(1), local_scale);
    if (const Transform* parent = ParentTransform()) {
        const WorldCache& above = parent->World();
        world.matrix = above.matrix * local;
        world.rotation = above.rotation * local_rotation;
        world.scale = above.scale * local_scale;
    } else {
        world.matrix = local;
        world.rotation = local_rotation;
        world.scale = local_scale;
    }
    world.valid = true;
    return world;
}

glm::vec3 Transform::Position() const
{
    const Transform* parent = ParentTransform();
    return parent ? parent->TransformPoint(local_position) : local_position;
}

void Transform::SetPosition(glm::vec3 world)
{
    const Transform* parent = ParentTransform();
    local_position = parent ? parent->InverseTransformPoint(world) : world;
    Changed();
}

glm::quat Transform::Rotation() const
{
    return World().rotation;
}

void Transform::SetRotation(glm::quat world)
{
    const Transform* parent = ParentTransform();
    local_rotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
    Changed();
}

glm::vec3 Transform::EulerAngles() const
{
    return ToEuler(Rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees)
{
    SetRotation(FromEuler(degrees));
}

glm::vec3 Transform::LossyScale() const
{
    return World().scale;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const
{
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const
{
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1));
}

void Transform::SetPlacement(const WorldPlacement& placement)
{
    const Transform* parent = ParentTransform();
    local_scale = parent ? SafeDivide(placement.scale, parent->LossyScale()) : placement.scale;
    Changed();
    SetRotation(placement.rotation);
    SetPosition(placement.position);
}
