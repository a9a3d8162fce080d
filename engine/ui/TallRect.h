#pragma once
#include "engine/core/GameObject.h"

#include <glm/vec2.hpp>

// Where a UI object sits instead while the screen is taller than wide (a phone
// held upright): the fields of its UiRect, used in their place. A layout made
// for a wide screen moves only what would otherwise overlap.
class TallRect final : public Component
{
public:
    static void Bind(Binder<TallRect>& b);

    glm::vec2 anchor_min{0.5f};
    glm::vec2 anchor_max{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 size{100};
    glm::vec2 offset{0};

    // True while the screen is taller than it is wide.
    static bool Applies();
};
