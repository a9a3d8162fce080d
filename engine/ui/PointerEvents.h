#pragma once
#include "engine/core/Controls.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/CallList.h"

// Calls on pointer down and up, for controls that act while held (accelerator,
// brake, steering buttons, the printing machine's move control). Held while any
// press is down (two fingers, or a finger and a key): down on the first press,
// up when the last one lets go.
class PointerEvents final : public Component, public PointerControl
{
public:
    static void Bind(Binder<PointerEvents>& b);

    CallList on_down;
    CallList on_up;

    void OnPointerDown(glm::vec2) override;
    void OnPointerUp(glm::vec2) override;

private:
    int presses = 0;
};
