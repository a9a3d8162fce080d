/*
 * Binds the placement fields by name and tests the screen's shape; a square screen does not count
 * as tall.
 */
#include "engine/ui/TallRect.h"

#include "engine/device/Screen.h"
#include "engine/reflect/Binder.h"

void TallRect::Bind(Binder<TallRect>& b)
{
    b.Field("anchor_min", &TallRect::anchor_min).Field("anchor_max", &TallRect::anchor_max);
    b.Field("pivot", &TallRect::pivot).Field("size", &TallRect::size).Field("offset", &TallRect::offset);
}

bool TallRect::Applies()
{
    const glm::vec2 screen = Screen::Size();
    return screen.y > screen.x;
}
