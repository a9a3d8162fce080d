#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Rect.h"

// The root of a UI: covers the screen and scales what is below it from its
// reference resolution to the screen's, matching width (0), height (1) or a mix.
class Canvas final : public Component
{
public:
    static void Bind(Binder<Canvas>& b);

    glm::vec2 reference_resolution{1280, 720};
    float match_width_or_height = 0.5f;

    float ScaleFactor() const;
    Rect ScreenRect() const;
};
