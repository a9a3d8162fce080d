#pragma once
#include "engine/physics/Collider.h"

// A box of `size` (before the object's scale) around `center`.
class BoxCollider final : public Collider
{
public:
    static void Bind(Binder<BoxCollider>& b);
    glm::vec3 size{1};

    // Fitted round the box from `low` to `high` (the object's own space): a mesh's bounds, say.
    void Enclose(glm::vec3 low, glm::vec3 high)
    {
        center = (low + high) * 0.5f;
        size = high - low;
    }
};
