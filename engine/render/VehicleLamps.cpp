/*
 * Finds the vehicle once in Start, then matches both lamp groups to its brakes and gear in each
 * Update.
 */
#include "engine/render/VehicleLamps.h"

#include "engine/physics/VehicleController.h"
#include "engine/reflect/Binder.h"

void VehicleLamps::Bind(Binder<VehicleLamps>& b)
{
    b.Field("brake", &VehicleLamps::brake).Field("reverse", &VehicleLamps::reverse);
}

void VehicleLamps::Start()
{
    vehicle = Owner().GetComponentInParent<VehicleController>();
}

void VehicleLamps::Update()
{
    const VehicleController* driven = vehicle.Get();
    auto light = [](Handle<GameObject>& lamps, bool lit) {
        // Comparing first means SetActive is called only on a change; a lamp group that is not set
        // is skipped.
        if (GameObject* group = lamps.Get(); group && group->ActiveSelf() != lit)
            group->SetActive(lit);
    };
    light(brake, driven && (driven->brake > 0 || driven->handbrake > 0));
    light(reverse, driven && driven->InReverse());
}
