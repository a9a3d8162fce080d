/*
 * Turns drags round the dial's centre into a clamped steering angle and draws it. A press stores
 * the pointer's angle, a move adds the change since the last one, and Update springs the angle
 * back after release. A wheel held through Input overrides both.
 */
#include "engine/ui/SteeringWheel.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/reflect/Binder.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

void SteeringWheel::Bind(Binder<SteeringWheel>& b)
{
    b.Field("max_angle", &SteeringWheel::max_angle)
        .Field("return_speed", &SteeringWheel::return_speed)
        .Field("dial", &SteeringWheel::dial);
}

GameObject& SteeringWheel::Dial() const
{
    return dial ? *dial : Owner();
}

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
    // The angle jumps between 180 and -180 on the left side: 170 to -170 gives -340, which becomes
    // 20.
    turn -= 360.0f * std::round(turn / 360.0f); // the short way round
    grip = now;
    angle = std::clamp(angle + turn, -max_angle, max_angle);
}

void SteeringWheel::OnPointerUp(glm::vec2)
{
    held = false;
}

void SteeringWheel::Update()
{
    if (Input::WheelHeld())
        angle = Input::WheelTarget() * max_angle;
    else if (!held) {
        // UI time: it springs back while the game is paused too.
        const float back = return_speed * Time::UnscaledDeltaTime();
        // With 360 a second and a 0.02 second frame, 90 becomes 82.8, while 5 lands on 0 instead
        // of overshooting.
        angle = std::abs(angle) <= back ? 0.0f : angle - std::copysign(back, angle);
    }
    Dial().Transform().SetLocalEulerAngles({0, 0, -angle}); // drawn turned
}
