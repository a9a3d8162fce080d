#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <span>

// The camera rig's look from above, for parking: asked each frame for a few
// points to show (a bay's corners and the vehicle's, say), how much of the
// look to give them, 0 to 1, and which way to face (the bay's way in: it holds
// still while the vehicle turns under it; none, the follow's heading). It eases
// toward that and, blended into the rig's follow, takes the camera up over the
// points, looking steeply down from where the ball round them all fills the
// middle of the view. A frame with no ask lets it ease out.
class CameraOverlook
{
public:
    struct Placement
    {
        glm::vec3 position;
        glm::vec3 aim; // what it looks at
    };

    static constexpr float kPitch = 70;  // degrees below the horizon, seen fully from above
    static constexpr float kFill = 0.7f; // of the view's half-height the points keep within
    static constexpr float kEase = 2.5f; // how quickly it closes on the asked share, per second

    void Ask(std::span<const glm::vec3> points, float share, glm::vec3 facing = glm::vec3(0));
    // One late step: eases toward this frame's ask (none: 0); `jump` goes there at once.
    void Step(float dt, bool jump);
    // `follow` taken as far over as the look now is, seen with a vertical field of view of `fov` degrees.
    Placement Blend(const Placement& follow, float fov) const;
    float Shown() const { return shown; }

private:
    glm::vec3 centre{0}; // the ball round the points last asked for
    float radius = 0;
    glm::vec3 facing{0}; // level; none: the follow's heading
    float asked = 0;
    uint64_t asked_in = 0; // the frame
    float shown = 0;
};
