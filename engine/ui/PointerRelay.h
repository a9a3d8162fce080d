#pragma once
#include "engine/core/Controls.h"
#include "engine/core/GameObject.h"

// Passes the pointer on to a control elsewhere: the picture of the steering
// wheel hands its drags to the wheel on the game's controller object.
class PointerRelay final : public Component, public PointerControl
{
public:
    static void Bind(Binder<PointerRelay>& b);

    Handle<GameObject> target; // its first enabled pointer control takes the pointer

    bool Interactable() const override;
    bool Focusable() const override { return false; } // the steer keys and the stick turn the wheel
    void OnPointerDown(glm::vec2 position) override;
    void OnPointerMove(glm::vec2 position) override;
    void OnPointerUp(glm::vec2 position) override;
    void OnPointerClick() override;

private:
    PointerControl* Target() const;
};
