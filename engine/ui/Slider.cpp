/*
 * Turns a pointer position into a value along the slider's width; drags and direct settings both
 * go through SetValue, which limits the value and reports changes.
 */
#include "engine/ui/Slider.h"

#include "engine/reflect/Binder.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

void Slider::Bind(Binder<Slider>& b)
{
    b.Field("min_value", &Slider::min_value).Field("max_value", &Slider::max_value);
    b.Field("whole_numbers", &Slider::whole_numbers).Field("interactable", &Slider::interactable);
    b.Field("value", &Slider::value).Field("on_change", &Slider::on_change).Field("knob", &Slider::knob);
}

void Slider::SetValue(float v)
{
    // Sorted because the ends may be given in reverse, and std::clamp needs low before high.
    const float low = std::min(min_value, max_value), high = std::max(min_value, max_value);
    if (!std::isfinite(v))
        return;
    v = std::clamp(v, low, high);
    if (whole_numbers)
        v = std::round(v);
    if (v == value)
        return;
    // Stored before the calls run, so a handler that reads Value sees the new one.
    value = v;
    on_change.Invoke(value);
}

float Slider::NormalizedValue() const
{
    return max_value == min_value ? 0 : (value - min_value) / (max_value - min_value);
}

void Slider::DragTo(glm::vec2 position)
{
    const Rect rect = UiRect::Of(Owner());
    if (rect.size.x <= 0)
        return;
    // With the left edge at 100 and a width of 200, a pointer at 150 gives 0.25; beyond either
    // edge it holds at that end.
    const float along = std::clamp((position.x - rect.min.x) / rect.size.x, 0.0f, 1.0f);
    SetValue(min_value + (max_value - min_value) * along);
}
