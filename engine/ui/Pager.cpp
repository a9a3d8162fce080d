/*
 * Turns pages by setting a target x, which Update glides the object toward a step each frame. The
 * current page and the arrows are worked out from Heading, which prefers the target to the actual
 * position. The target is dropped on arrival, so a strip placed from elsewhere after that is read
 * where it really is.
 */
#include "engine/ui/Pager.h"

#include "engine/core/Time.h"
#include "engine/reflect/Binder.h"
#include "engine/ui/UiFocus.h"

#include <algorithm>
#include <cmath>

void Pager::Bind(Binder<Pager>& b)
{
    b.Field("pages", &Pager::pages).Field("speed", &Pager::speed);
    b.Field("previous", &Pager::previous).Field("next", &Pager::next);
    b.Method("Next", &Pager::Next).Method("Previous", &Pager::Previous);
}

float Pager::Heading() const
{
    return target ? *target : Owner().Transform().LocalPosition().x;
}

int Pager::Page() const
{
    if (pages.empty())
        return 0;
    const float x = Heading();
    // A tie goes to the earlier page: with pages 0 and -1280, x = -640 gives page 0.
    const auto nearest = std::min_element(
        pages.begin(), pages.end(), [x](float a, float b) { return std::abs(a - x) < std::abs(b - x); });
    return static_cast<int>(nearest - pages.begin());
}

void Pager::Next()
{
    Turn(1);
}
void Pager::Previous()
{
    Turn(-1);
}

void Pager::Turn(int by)
{
    if (pages.empty())
        return;
    // Page() counts from the target, so quick presses add up: with pages 0, -1280 and -2560, a
    // second Next during the glide to -1280 aims for -2560.
    const int page = std::clamp(Page() + by, 0, static_cast<int>(pages.size()) - 1);
    target = pages[static_cast<size_t>(page)];
}

void Pager::Update()
{
    Transform& transform = Owner().Transform();
    if (target) {
        glm::vec3 p = transform.LocalPosition();
        const float step = speed * Time::UnscaledDeltaTime(); // menus turn pages while the game is paused too
        // The last step lands exactly on the target, which the equality test below relies on; at
        // speed 4000 a 0.02 s frame moves at most 80.
        p.x = std::abs(*target - p.x) <= step ? *target : p.x + std::copysign(step, *target - p.x);
        transform.SetLocalPosition(p);
        if (p.x == *target)
            target.reset();
    }
    const int page = Page();
    GameObject* before = previous.Get();
    GameObject* after = next.Get();
    if (before)
        before->SetActive(page > 0);
    if (after)
        after->SetActive(page + 1 < static_cast<int>(pages.size()));
    // The arrow that hides at an end hands the focus to the other one: the next
    // press pages back, rather than pressing whatever was nearest.
    if (before && after) {
        if (!before->ActiveSelf() && after->ActiveSelf())
            UiFocus::Pass(*before, *after);
        if (!after->ActiveSelf() && before->ActiveSelf())
            UiFocus::Pass(*after, *before);
    }
}
