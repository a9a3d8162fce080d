#pragma once
#include "engine/core/Controls.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/CallList.h"

// Calls on pointer down and up, for controls that act while held (accelerator,
// brake, steering buttons, the printing machine's move control).
class PointerEvents final : public Component, public PointerControl
{
public:
    static void Bind(Binder<PointerEvents>& b);

    CallList on_down;
    CallList on_up;

    void OnPointerDown(glm::vec2) override { on_down.Invoke(); }
    void OnPointerUp(glm::vec2) override { on_up.Invoke(); }
};
