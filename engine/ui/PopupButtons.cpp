/*
 * Pulses the scale with two routines that each wait, take one step, then start themselves or the
 * other by name. OnEnable starts the growing one; OnDisable stops both, as either may be waiting.
 */
#include "engine/ui/PopupButtons.h"

#include "engine/core/Time.h"
#include "engine/reflect/Binder.h"

#include <algorithm>
#include <glm/common.hpp>

void PopupButtons::Bind(Binder<PopupButtons>& b)
{
    b.Method("StartAnimate", &PopupButtons::StartAnimate)
        .Method("StartAnimate2", &PopupButtons::StartAnimate2);
}

void PopupButtons::OnEnable()
{
    StartRoutine("StartAnimate");
}

void PopupButtons::OnDisable()
{
    StopRoutine("StartAnimate");
    StopRoutine("StartAnimate2");
    Owner().Transform().SetLocalScale(glm::vec3(1));
}

float PopupButtons::StepToward(float target)
{
    // The frame time of the frame the wait ended in, not the wait's own length.
    const float t = std::clamp(kRate * Time::DeltaTime(), 0.0f, 1.0f);
    Transform& transform = Owner().Transform();
    // Each step covers a fraction of what is left: with a 0.02 s frame t is 0.1, and scale 1 grows
    // to 1.015.
    transform.SetLocalScale(glm::mix(transform.LocalScale(), glm::vec3(target), t));
    return transform.LocalScale().x;
}

Routine PopupButtons::StartAnimate()
{
    co_await Seconds(kStepWait);
    // Growing turns at 1.1, short of the 1.15 aimed for, because ever smaller steps only approach
    // the target.
    StartRoutine(StepToward(kGrown) > kGrowUntil ? "StartAnimate2" : "StartAnimate");
}

Routine PopupButtons::StartAnimate2()
{
    co_await Seconds(kStepWait);
    StartRoutine(StepToward(kShrunk) < kShrinkUntil ? "StartAnimate" : "StartAnimate2");
}
