#include "game/tasks/ParkingHandling.h"

#include "engine/core/StaticState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/VehicleController.h"
#include "engine/reflect/Binder.h"
#include "game/Names.h"
#include "game/state/LevelStatus.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskHandling.h"
#include "game/world/ParkingBay.h"

void ParkingHandling::Bind(Binder<ParkingHandling>&)
{
}

void ParkingHandling::Register()
{
    StaticState::Register([] { count = 0; });
}

void ParkingHandling::Start()
{
    if (GameObject* vehicle = FindWithTag(kTagPlayer))
        vc = vehicle->GetComponent<VehicleController>();
    if (GameObject* events = Find(kEventHandling)) {
        task_handling = events->GetComponent<TaskHandling>();
    }
    count = 0;
}

void ParkingHandling::OnTriggerEnter(Collider& other)
{
    // Matching names tie each trigger to its own vehicle collider, so the wrong end does not
    // count.
    if (other.Owner().Name() == Owner().Name() && count != 2)
        ++count;
    ParkIfStill();
}

void ParkingHandling::Update()
{
    // Not while the level stands still: run out of time, or over.
    if (LevelStatus::ClockRunning())
        ParkIfStill();
}

void ParkingHandling::ParkIfStill()
{
    const VehicleController* vehicle = vc.Get();
    const TaskHandling* sequencer = task_handling.Get();
    if (count != 2 || !vehicle || (sequencer && sequencer->Halted()))
        return; // not while the level is over or a video offer waits
    const float speed = vehicle->Speed();
    if (speed > -kParkedBelow && speed < kParkedBelow) {
        count = 0;
        const Handle<GameObject> zone = Owner().Parent();
        if (ParkingBay* bay = zone ? zone->GetComponent<ParkingBay>() : nullptr)
            bay->Parked(); // its hint goes before the task has its say
        if (Task* station = Task::Current())
            station->StartTask();
        if (GameObject* gone = zone.Get())
            Destroy(*gone); // removed at the end of the frame, with both triggers
    }
}

void ParkingHandling::OnTriggerExit(Collider& other)
{
    if (other.Owner().Name() == Owner().Name())
        --count;
}
