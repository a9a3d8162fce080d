#pragma once
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

class SceneProblems;
class Text;

// The help panel's list of controls, for what the player plays with: the
// screen (a finger or the mouse), the keys, or a gamepad, as last pressed.
// "{Accelerate|Up or W}" in a list names what does that action now, as the
// display and controls panel has bound it (the keys, or the pad's buttons),
// and stands as written where there is no window to ask.
class ControlsHelp final : public Component
{
public:
    static void Bind(Binder<ControlsHelp>& b);
    static void CheckScene(const ControlsHelp& self, SceneProblems& problems);

    // The list with its actions named for the keys (`pad` false) or the pad.
    static std::string Filled(const std::string& text, bool pad);

protected:
    void Update() override;

private:
    // Scene data.
    Handle<Text> label;
    std::vector<std::string> controls; // for the screen, the keys, a pad

    int shown = -1;
};
