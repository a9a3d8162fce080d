#pragma once
#include <glm/vec3.hpp>

class Transform;

// Turns `t` to look along `direction` on the ground plane.
void Face(Transform& t, glm::vec3 direction);
