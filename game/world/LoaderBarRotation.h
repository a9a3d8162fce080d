#pragma once
#include "engine/core/GameObject.h"

class SceneProblems;
class Slider;

// Turns its object about its own x axis toward the angle, in degrees, that its
// slider holds, closing 5 % of the gap each frame; the excavator's boom and
// turret. The angle is read back as the engine gives it (0 to 360), so a
// slider feeding it keeps to angles the x axis can hold: 0 to 90 and 270 to 360.
class LoaderBarRotation final : public Component
{
public:
    static void Bind(Binder<LoaderBarRotation>& b);
    static void CheckScene(const LoaderBarRotation& self, SceneProblems& problems);

protected:
    void Update() override;

private:
    static constexpr float kClosing = 0.05f; // of the remaining gap, a frame

    // Scene data.
    Handle<Slider> loader_truck_bar_slider;
};
