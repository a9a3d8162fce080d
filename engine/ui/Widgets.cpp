/*
 * Gives the UI controls their pointer and per-frame behaviour, and binds their settings by name. A
 * button swaps its image's look between down and up and fires its event on a click; a slider turns
 * a pointer's x into a value; a wheel sums pointer turns into an angle; a relay passes pointer
 * calls to a control on another object. Releases and wheel moves depend on state left by the press
 * before them.
 */
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/UiRect.h"
#include "engine/core/Input.h"

#include <cmath>

void Image::Bind(Binder<Image>& b)
{
    BindGraphicFields(b);
    b.Field("sprite", &Image::sprite);
}

void Text::Bind(Binder<Text>& b)
{
    BindGraphicFields(b);
    b.Field("text", &Text::text).Field("font_size", &Text::font_size);
    b.Field("alignment", &Text::alignment).Field("wrap", &Text::wrap);
}

void Button::Bind(Binder<Button>& b)
{
    b.Field("interactable", &Button::interactable).Field("image", &Button::image);
    b.Field("pressed_sprite", &Button::pressed_sprite).Field("on_click", &Button::on_click);
}

void Button::Awake()
{
    // An image already bound is kept; otherwise the button looks for one on its own object, and
    // Show copes with finding none.
    if (!image)
        image = GetComponent<Image>();
}

void Button::Show(bool down)
{
    pressed = down;
    Image* look = image.Get();
    if (!look)
        return;
    if (down) {
        // The look is saved at each press, so a sprite or colour set on the image since the last
        // release is what comes back. A second down without an up between would save the pressed
        // look as the normal one.
        normal_sprite = look->sprite;
        normal_color = look->color;
        if (pressed_sprite)
            look->sprite = pressed_sprite;
        else
            look->color = {normal_color.r * 0.75f, normal_color.g * 0.75f, normal_color.b * 0.75f, normal_color.a};
    } else {
        look->sprite = normal_sprite;
        look->color = normal_color;
    }
}

void Button::OnPointerDown(glm::vec2) { Show(true); }

void Button::OnPointerUp(glm::vec2)
{
    // Without a press there is no saved look to put back.
    if (pressed)
        Show(false);
}

void Button::OnPointerClick() { on_click.Invoke(); }

void PointerEvents::Bind(Binder<PointerEvents>& b)
{
    b.Field("on_down", &PointerEvents::on_down).Field("on_up", &PointerEvents::on_up);
}

void Slider::Bind(Binder<Slider>& b)
{
    b.Field("min_value", &Slider::min_value).Field("max_value", &Slider::max_value);
    b.Field("whole_numbers", &Slider::whole_numbers).Field("interactable", &Slider::interactable);
    b.Field("value", &Slider::value).Field("on_change", &Slider::on_change).Field("knob", &Slider::knob);
}

void Slider::SetValue(float v)
{
    // The ends may be bound in either order, but std::clamp needs the lower one first.
    const float low = std::min(min_value, max_value), high = std::max(min_value, max_value);
    if (!std::isfinite(v))
        return;
    v = std::clamp(v, low, high);
    if (whole_numbers)
        v = std::round(v);
    // Compared after clamping and rounding, so dragging on past an end, or within one whole step,
    // does not fire on_change again.
    if (v == value)
        return;
    value = v;
    on_change.Invoke(value);
}

float Slider::NormalizedValue() const
{
    // Works for a reversed range too: from 10 to 0, a value of 2.5 gives 0.75. An empty range
    // gives 0 instead of dividing by zero.
    return max_value == min_value ? 0 : (value - min_value) / (max_value - min_value);
}

void Slider::DragTo(glm::vec2 position)
{
    const Rect rect = UiRect::Of(Owner());
    if (rect.size.x <= 0)
        return;
    // For a rectangle starting at x 100 and 200 wide, a pointer at 150 is 0.25 along, which is 2.5
    // on a 0 to 10 slider, or 3 in whole numbers.
    const float along = std::clamp((position.x - rect.min.x) / rect.size.x, 0.0f, 1.0f);
    SetValue(min_value + (max_value - min_value) * along);
}

void SteeringWheel::Bind(Binder<SteeringWheel>& b)
{
    b.Field("max_angle", &SteeringWheel::max_angle)
        .Field("return_speed", &SteeringWheel::return_speed)
        .Field("dial", &SteeringWheel::dial);
}

GameObject& SteeringWheel::Dial() const { return dial ? *dial : Owner(); }

// Screen y grows downwards, so atan2 grows clockwise.
float SteeringWheel::PointerAngle(glm::vec2 position) const
{
    const glm::vec2 from = position - UiRect::Of(Dial()).Centre();
    return glm::degrees(std::atan2(from.y, from.x));
}

void SteeringWheel::OnPointerDown(glm::vec2 position)
{
    held = true;
    grip = PointerAngle(position);
}

void SteeringWheel::OnPointerMove(glm::vec2 position)
{
    if (!held)
        return;
    const float now = PointerAngle(position);
    float turn = now - grip;
    turn -= 360.0f * std::round(turn / 360.0f); // the short way round
    // Updated even when the angle is stopped at its limit, so turning back takes effect at once
    // instead of first undoing the excess.
    grip = now;
    angle = std::clamp(angle + turn, -max_angle, max_angle);
}

void SteeringWheel::OnPointerUp(glm::vec2) { held = false; }

void SteeringWheel::Update()
{
    if (Input::WheelHeld())
        angle = Input::WheelTarget() * max_angle;
    else if (!held) {
        // UI time: it springs back while the game is paused too.
        const float back = return_speed * Time::UnscaledDeltaTime();
        angle = std::abs(angle) <= back ? 0.0f : angle - std::copysign(back, angle);
    }
    Dial().Transform().SetLocalEulerAngles({0, 0, -angle}); // drawn turned
}

void PointerRelay::Bind(Binder<PointerRelay>& b) { b.Field("target", &PointerRelay::target); }

// Looked up afresh on each call, so a target that has gone or been disabled is noticed. The first
// enabled control in component order is taken.
PointerControl* PointerRelay::Target() const
{
    GameObject* object = target.Get();
    for (size_t i = 0; object && i < object->ComponentCount(); ++i) {
        Component& c = object->ComponentAt(i);
        if (auto* control = dynamic_cast<PointerControl*>(&c); control && c.Enabled())
            return control;
    }
    return nullptr;
}

bool PointerRelay::Interactable() const
{
    PointerControl* t = Target();
    // With no control to pass to, the relay reports itself as not interactable.
    return t && t->Interactable();
}

void PointerRelay::OnPointerDown(glm::vec2 position)
{
    if (PointerControl* t = Target())
        t->OnPointerDown(position);
}

void PointerRelay::OnPointerMove(glm::vec2 position)
{
    if (PointerControl* t = Target())
        t->OnPointerMove(position);
}

void PointerRelay::OnPointerUp(glm::vec2 position)
{
    if (PointerControl* t = Target())
        t->OnPointerUp(position);
}

void PointerRelay::OnPointerClick()
{
    if (PointerControl* t = Target())
        t->OnPointerClick();
}
