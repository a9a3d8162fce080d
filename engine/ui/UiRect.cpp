#include "engine/ui/UiRect.h"

#include "engine/device/Screen.h"
#include "engine/reflect/Binder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TallRect.h"

void UiRect::Bind(Binder<UiRect>& b)
{
    b.Field("anchor_min", &UiRect::anchor_min).Field("anchor_max", &UiRect::anchor_max);
    b.Field("pivot", &UiRect::pivot).Field("size", &UiRect::size).Field("offset", &UiRect::offset);
}

Rect UiRect::ScreenRect() const
{
    const GameObject* parent = Owner().Parent();
    const Rect frame = parent ? Of(*parent) : Rect{glm::vec2(0), Screen::Size()};
    // Its own scale grows it about its pivot; where the pivot sits is scaled only by what it is on.
    const float scale = ScaleOf(Owner());
    const float placing = parent ? ScaleOf(*parent) : 1.0f;
    const TallRect* tall = TallRect::Applies() ? Owner().GetComponent<TallRect>() : nullptr;
    if (tall && !tall->Enabled())
        tall = nullptr;
    const glm::vec2 low = tall ? tall->anchor_min : anchor_min, high = tall ? tall->anchor_max : anchor_max;
    const glm::vec2 pivot_used = tall ? tall->pivot : pivot;
    const glm::vec2 span = frame.size * (high - low);
    const glm::vec2 reference = frame.min + frame.size * (low + (high - low) * pivot_used);
    const glm::vec2 extent = span + (tall ? tall->size : size) * scale;
    glm::vec2 at = reference + (tall ? tall->offset : offset) * placing - extent * pivot_used;
    // The transform's local position moves it too, y up as in the world, as a
    // strip of buttons is slid sideways to a page. Most objects have none.
    if (const glm::vec3 moved = Owner().Transform().LocalPosition(); moved.x != 0 || moved.y != 0)
        at += glm::vec2(moved.x, -moved.y) * placing;
    return {at, extent};
}

Rect UiRect::Of(const GameObject& object)
{
    if (const UiRect* rect = object.GetComponent<UiRect>())
        return rect->ScreenRect();
    if (const Canvas* canvas = object.GetComponent<Canvas>())
        return canvas->ScreenRect();
    return object.Parent() ? Of(*object.Parent()) : Rect{glm::vec2(0), Screen::Size()};
}

// The canvas's scale times the local scale (x) of the object and of each parent
// below the canvas: a UI object grows or shrinks about its pivot with everything
// on it, as a clip or a pulsing button scales it.
float UiRect::ScaleOf(const GameObject& object)
{
    float scale = 1;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        if (const Canvas* canvas = o->GetComponent<Canvas>())
            return scale * canvas->ScaleFactor();
        scale *= o->Transform().LocalScale().x;
    }
    return scale;
}
