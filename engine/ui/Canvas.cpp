/*
 * Works out how far to scale the UI for the screen, and finds an object's sorting order from its
 * nearest canvas.
 */
#include "engine/ui/Canvas.h"

#include "engine/device/Screen.h"
#include "engine/reflect/Binder.h"

#include <cmath>

void Canvas::Bind(Binder<Canvas>& b)
{
    b.Field("reference_resolution", &Canvas::reference_resolution);
    b.Field("match_width_or_height", &Canvas::match_width_or_height);
    b.Field("sorting_order", &Canvas::sorting_order);
}

int Canvas::OrderOf(const GameObject& object)
{
    const Canvas* canvas = object.GetComponentInParent<Canvas>();
    return canvas ? canvas->sorting_order : 0;
}

float Canvas::ScaleFactor() const
{
    const glm::vec2 screen = Screen::Size();
    // At least 1 each way, so the divisions below never meet a zero.
    const glm::vec2 reference = glm::max(reference_resolution, glm::vec2(1));
    // Blend in log space, so a screen twice as wide and half as high is even.
    const float width = std::log2(screen.x / reference.x), height = std::log2(screen.y / reference.y);
    // For a 1280 by 720 reference, a 2560 by 360 screen gives logs 1 and -1; at match 0.5 they
    // blend to 0, a factor of 1.
    return std::exp2(width + (height - width) * glm::clamp(match_width_or_height, 0.0f, 1.0f));
}

Rect Canvas::ScreenRect() const
{
    return {glm::vec2(0), Screen::Size()};
}
