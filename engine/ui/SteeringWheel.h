#pragma once
#include "engine/core/Controls.h"
#include "engine/core/GameObject.h"

// The on-screen steering wheel: dragged round its centre up to max_angle either
// way, and springing back to straight when let go. Its value is the angle over
// the maximum, -1..+1, positive clockwise. A script's or the keyboard's `wheel`
// (Input::HoldWheel) holds it at a value the same way.
//
// The wheel may sit apart from the picture it is turned by (the game keeps it on
// its controller object): `dial` is then that UI object, which passes its
// pointer on with a PointerRelay and is drawn turned.
class SteeringWheel final : public Component, public PointerControl
{
public:
    static void Bind(Binder<SteeringWheel>& b);

    float max_angle = 180;    // degrees
    float return_speed = 360; // degrees a second, back to straight
    Handle<GameObject> dial;  // none: its own object

    float Value() const { return max_angle > 0 ? angle / max_angle : 0; }
    float Angle() const { return angle; }
    bool IsHeld() const { return held; }

    bool Focusable() const override { return false; } // the steer keys and the stick turn it
    void OnPointerDown(glm::vec2 position) override;
    void OnPointerMove(glm::vec2 position) override;
    void OnPointerUp(glm::vec2 position) override;

protected:
    void Update() override;

private:
    float PointerAngle(glm::vec2 position) const;
    GameObject& Dial() const;
    float angle = 0;
    bool held = false;
    float grip = 0; // the pointer's angle round the centre at the last move
};
