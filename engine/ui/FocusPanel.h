#pragma once
#include "engine/core/GameObject.h"

// A panel that takes the keyboard's and the pad's focus (UiFocus) when it opens,
// on a control the scene names as safe to press at once, and gives it back to
// the control that held it before when it closes. A panel that names none holds
// the focus back from its controls until the player moves it (a tool box, where
// any press is a step of the job).
class FocusPanel final : public Component
{
public:
    static void Bind(Binder<FocusPanel>& b);

    Handle<GameObject> first; // takes the focus as the panel opens; none: no control until the player moves

protected:
    void OnEnable() override;
    void OnDisable() override;
};
