#pragma once
#include "engine/core/GameObject.h"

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
// ahead. Scenery between the look point and that place pulls the camera in at
// once; it eases back out at `damping` when the view clears.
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

    Handle<GameObject> target;
    float height = 4;
    float distance = 9;
    float damping = 4;      // how quickly it backs out again once scenery has cleared, per second
    float turn_damping = 8; // how quickly its heading closes on the target's, per second

    void RequestMode(int mode) { requested = mode; }
    int Mode() const { return mode; }
    int Requested() const { return requested; }

protected:
    void LateUpdate() override;

private:
    int mode = kSmoothFollow;
    int requested = kNone;
    bool fresh = true; // the next follow step jumps instead of easing in
    float reach = 0;   // how far out from the look point it is now, m
};
