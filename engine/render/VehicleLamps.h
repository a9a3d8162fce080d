#pragma once
#include "engine/core/GameObject.h"

class VehicleController;

// A vehicle's brake and reversing lamps: lights the brake lamps while its brake
// (or handbrake) is on, the reversing lamps while it is in reverse, by showing
// and hiding their lit objects. The vehicle is the nearest VehicleController on
// its object or above it; with none, both stay dark.
class VehicleLamps final : public Component
{
public:
    static void Bind(Binder<VehicleLamps>& b);

protected:
    void Start() override;
    void Update() override;

private:
    // Scene data: the lit lamps, each a group shown while it is lit.
    Handle<GameObject> brake;
    Handle<GameObject> reverse;

    Handle<VehicleController> vehicle; // found at start-up
};
