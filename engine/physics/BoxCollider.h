#pragma once
#include "engine/physics/Collider.h"

// A box of `size` (before the object's scale) around `center`.
class BoxCollider final : public Collider
{
public:
    static void Bind(Binder<BoxCollider>& b);
    glm::vec3 size{1};
};
