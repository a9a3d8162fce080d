#pragma once
#include "engine/physics/Collider.h"

#include <vector>

// The convex hull of a set of points in the object's own space: the pieces of a
// cut or shattered mesh collide as what they look like.
class MeshCollider final : public Collider
{
public:
    static void Bind(Binder<MeshCollider>& b);
    std::vector<glm::vec3> points;
};
