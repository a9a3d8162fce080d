#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Rect.h"

// The root of a UI: covers the screen and scales what is below it from its
// reference resolution to the screen's, matching width (0), height (1) or a mix.
// A canvas on a UI object inside another one gives that part of the UI its own
// sorting order: a higher order is drawn over, and takes the pointer before,
// everything of a lower one, whatever the hierarchy's order (a pause panel over
// whichever dialogue is open).
class Canvas final : public Component
{
public:
    static void Bind(Binder<Canvas>& b);

    glm::vec2 reference_resolution{1280, 720};
    float match_width_or_height = 0.5f;
    int sorting_order = 0;

    // The sorting order of the nearest canvas at or above the object; 0 without one.
    static int OrderOf(const GameObject& object);

    float ScaleFactor() const;
    Rect ScreenRect() const;
};
