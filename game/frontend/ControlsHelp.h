#pragma once
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

class SceneProblems;
class Text;

// The help panel's list of controls, for what the player plays with: the
// screen (a finger or the mouse), the keys, or a gamepad, as last pressed.
class ControlsHelp final : public Component
{
public:
    static void Bind(Binder<ControlsHelp>& b);
    static void CheckScene(const ControlsHelp& self, SceneProblems& problems);

protected:
    void Update() override;

private:
    // Scene data.
    Handle<Text> label;
    std::vector<std::string> controls; // for the screen, the keys, a pad

    int shown = -1;
};
