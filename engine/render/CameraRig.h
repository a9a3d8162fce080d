#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/CameraOverlook.h"

// The vehicle camera rig: follows its target from behind and above (mode 2,
// smooth follow), or sits exactly at the target's placement (mode 1, fixed: the
// target is then a viewpoint). A mode is asked for with RequestMode; the rig
// takes the request at its next late step while enabled, then clears it, and a
// change of mode starts the follow afresh.
//
// The follow keeps `distance` (horizontally) and `height` exactly and swings
// round the target: its heading eases toward the target's at `turn_damping`, and
// in a quick turn it is never more than a few degrees behind.
// Easing the position instead cut across the inside of turns and lost the road
// ahead. Scenery between the look point and that place swings the camera up
// over it, quickly and still as far from the look point, up to looking nearly
// straight down; it comes down again at `damping` once the view clears. Pulled
// in instead, it showed nothing but the vehicle.
//
// The follow may also be asked to look down from above (Overlook): the parking
// view, blended in and out by CameraOverlook.
class CameraRig final : public Component
{
public:
    static void Bind(Binder<CameraRig>& b);

    enum Mode
    {
        kNone = 0,
        kFixed = 1,
        kSmoothFollow = 2
    };

    // The ball swept from the look point to the camera that scenery must not
    // touch: the vehicle's middle is seen past it, and the lens has room.
    static constexpr float kClearance = 1.5f; // m

    Handle<GameObject> target;
    float height = 4;
    float distance = 9;
    float damping = 4;      // how quickly it comes down again once scenery has cleared, per second
    float turn_damping = 8; // how quickly its heading closes on the target's, per second

    void RequestMode(int mode) { requested = mode; }
    // For this frame's follow: look down on `points` from above, as far as `share`
    // (0 not at all, 1 fully); asked again each frame, it eases in, and out once no longer asked.
    void Overlook(std::span<const glm::vec3> points, float share, glm::vec3 facing = glm::vec3(0))
    {
        overlook.Ask(points, share, facing);
    }
    float Overlooking() const { return overlook.Shown(); }
    int Mode() const { return mode; }
    int Requested() const { return requested; }

protected:
    void LateUpdate() override;

private:
    float FieldOfView() const; // of the camera it moves, degrees
    int mode = kSmoothFollow;
    int requested = kNone;
    bool fresh = true;     // the next follow step jumps instead of easing in
    glm::vec3 followed{0}; // where the follow alone puts it, which its heading is taken from
    float lift = 0;        // how far it is swung up over scenery now, radians
    glm::vec3 aim{0};      // what it looks at
    CameraOverlook overlook;
};
