#pragma once
#include "engine/core/GameObject.h"

class ParticleSystem;
class VehicleController;

// The exhaust of a vehicle's engine, on the ParticleSystem at its pipe: a thin
// trickle at idle, more as the throttle opens, and a puff when the vehicle pulls
// away from a standstill. The vehicle is the nearest VehicleController on its
// object or above it; with none (a machine that moves by its own control) it
// idles.
class ExhaustPuffs final : public Component
{
public:
    static void Bind(Binder<ExhaustPuffs>& b);

protected:
    void Start() override;
    void Update() override;

private:
    // Scene data.
    float idle_rate = 3;      // particles a second, throttle closed
    float full_rate = 30;     // at full throttle either way
    int pull_away_puff = 12;  // particles at once, pulling away
    float standstill_kmh = 2; // slower than this, opening the throttle pulls away

    Handle<ParticleSystem> smoke;      // on its object; found at start-up
    Handle<VehicleController> vehicle; // found at start-up
    bool throttle_open = false;        // at the last frame
};
