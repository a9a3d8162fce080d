/*
 * Sets yaw alone from atan2(x, z): +Z gives 0 degrees, +X gives 90, and near-vertical directions
 * change nothing.
 */
#include "engine/physics/Face.h"

#include "engine/core/Transform.h"

#include <cmath>
#include <glm/trigonometric.hpp>

void Face(Transform& t, glm::vec3 direction)
{
    if (direction.x * direction.x + direction.z * direction.z < 1e-8f)
        return;
    const float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    t.SetEulerAngles({0, yaw, 0});
}
