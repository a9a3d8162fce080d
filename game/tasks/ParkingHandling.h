#pragma once
#include "engine/core/GameObject.h"
#include "game/world/ParkingBay.h"

class TaskHandling;
class VehicleController;

// One of a parking zone's two triggers, named after one of the vehicle's two
// parking colliders. When both triggers hold their part of the vehicle and it
// is all but standing, the current station starts and the zone goes. That is
// looked at as anything enters, and, while the countdown runs, every frame too:
// a vehicle that rolled in a little fast and stopped inside is parked, without
// backing out and coming in again.
class ParkingHandling final : public Component
{
public:
    static void Bind(Binder<ParkingHandling>& b);

    // How many of the vehicle's parking colliders are in the zone, shared by all
    // triggers: the bays' count, which these keep.
    static inline int& count = ParkingBay::ends_in;
    static void Register();

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Update() override;

private:
    void ParkIfStill();

    static constexpr float kParkedBelow = 4; // km/h, either way

    Handle<VehicleController> vc;
    Handle<TaskHandling> task_handling;
};
