/*
 * Finds the player's vehicle and its own label once at start-up, then rewrites the text every
 * frame, showing 0 km/h when there is no vehicle.
 */
#include "game/world/Speedometer.h"

#include "engine/physics/VehicleController.h"
#include "engine/reflect/Binder.h"
#include "engine/ui/Text.h"
#include "game/Names.h"

#include <cmath>
#include <fmt/format.h>

void Speedometer::Bind(Binder<Speedometer>&)
{
}

std::string Speedometer::Reading(float km_per_hour)
{
    // The sign goes before rounding, so reversing at -12.6 reads "13 km/h".
    return fmt::format("{} km/h", std::lround(std::abs(km_per_hour)));
}

void Speedometer::Start()
{
    if (GameObject* player = FindWithTag(kTagPlayer))
        vehicle = player->GetComponent<VehicleController>();
    label = GetComponent<Text>();
}

void Speedometer::LateUpdate()
{
    Text* shown = label.Get();
    if (!shown)
        return;
    const VehicleController* driven = vehicle.Get();
    shown->text = Reading(driven ? driven->Speed() : 0);
}
