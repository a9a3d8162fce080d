#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Rect.h"

// Where a UI object sits within its parent's rectangle: anchors (0..1 of the
// parent, from its top left), a pivot (0..1 of its own rectangle), a size added
// to the anchors' span, and an offset of the pivot from the anchors, both in
// reference pixels that the canvas scales to the screen. The transform's local
// position (x right, y up) moves it further, in the parent's reference pixels.
class UiRect final : public Component
{
public:
    static void Bind(Binder<UiRect>& b);

    glm::vec2 anchor_min{0.5f};
    glm::vec2 anchor_max{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 size{100};
    glm::vec2 offset{0};

    Rect ScreenRect() const;

    // The rectangle of any UI object: its own, a canvas's, or its parent's.
    static Rect Of(const GameObject& object);
    static float ScaleOf(const GameObject& object);
};
