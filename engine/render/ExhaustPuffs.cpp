/*
 * Sets the smoke's rate from the throttle at each update, and remembers whether the throttle was
 * open, so that a puff marks the moment of opening and is not repeated while it is held.
 */
#include "engine/render/ExhaustPuffs.h"

#include "engine/physics/VehicleController.h"
#include "engine/reflect/Binder.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

void ExhaustPuffs::Bind(Binder<ExhaustPuffs>& b)
{
    b.Field("idle_rate", &ExhaustPuffs::idle_rate).Field("full_rate", &ExhaustPuffs::full_rate);
    b.Field("pull_away_puff", &ExhaustPuffs::pull_away_puff)
        .Field("standstill_kmh", &ExhaustPuffs::standstill_kmh);
}

void ExhaustPuffs::Start()
{
    smoke = GetComponent<ParticleSystem>();
    vehicle = Owner().GetComponentInParent<VehicleController>();
}

void ExhaustPuffs::Update()
{
    ParticleSystem* pipe = smoke.Get();
    if (!pipe)
        return;
    const VehicleController* driven = vehicle.Get();
    const float opening = driven ? std::min(std::abs(driven->throttle), 1.0f) : 0.0f;
    // With the default rates, half throttle forwards or backwards gives 3 + 27 * 0.5 = 16.5
    // particles a second.
    pipe->rate = idle_rate + (full_rate - idle_rate) * opening;
    const bool open = opening > 0;
    // Without a vehicle the opening is 0, so `open` also guards the use of `driven` here.
    if (open && !throttle_open && std::abs(driven->Speed()) < standstill_kmh)
        pipe->Emit(pull_away_puff);
    throttle_open = open;
}
