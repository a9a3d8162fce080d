#pragma once
#include "engine/core/GameObject.h"

// The vehicle camera rig: follows its target from behind and above with
// damping (mode 2, smooth follow), or sits exactly at the target's placement
// (mode 1, fixed: the target is then a viewpoint). A mode is asked for with
// RequestMode; the rig takes the request at its next late step while enabled,
// then clears it, and a change of mode starts the follow afresh.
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
    float damping = 4; // how quickly it closes on where it wants to be, per second

    void RequestMode(int mode) { requested = mode; }
    int Mode() const { return mode; }
    int Requested() const { return requested; }

protected:
    void LateUpdate() override;

private:
    int mode = kSmoothFollow;
    int requested = kNone;
    bool fresh = true; // the next follow step jumps instead of easing in
};
