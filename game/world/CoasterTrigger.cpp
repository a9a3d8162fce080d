#include "game/world/CoasterTrigger.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Binder.h"
#include "game/Names.h"
#include "game/level/GameManager.h"
#include "game/state/DataStorage.h"
#include "game/state/LevelStatus.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskHandling.h"
#include "game/world/CameraControl.h"
#include "game/world/VehicleKind.h"
#include "game/world/VehicleManager.h"

void CoasterTrigger::Bind(Binder<CoasterTrigger>& b)
{
    b.Field("load", &CoasterTrigger::load);
    b.State("check", &CoasterTrigger::check);
    b.Method("ActiveControls", &CoasterTrigger::ActiveControls);
}

void CoasterTrigger::Start()
{
    if (GameObject* events = Find(kEventHandling)) {
        manager = events->GetComponent<GameManager>();
        camera_view = events->GetComponent<CameraControl>();
        task_handling = events->GetComponent<TaskHandling>();
    }
    // On its own level the machine comes loaded; where another vehicle loads it, the load comes with it.
    const VehicleKind* kind = VehicleManager::KindInPlay(*this);
    if (GameObject* shown = load.Get(); shown && !(kind && kind->task_type == TaskType::ConstructRoad))
        shown->SetActive(false); // the excavator brings it
}

void CoasterTrigger::OnTriggerEnter(Collider& other)
{
    const std::string& tag = other.Owner().Tag();
    Log::Debug("In the hopper: {}", tag);
    const TaskHandling* sequencer = task_handling.Get();
    if (tag == kTagBricks && !check && sequencer && sequencer->Running(TaskType::Excavator)) {
        check = true;
        other.Owner().SetActive(false); // tipped into the hopper: it leaves the bucket
        if (GameObject* shown = load.Get())
            shown->SetActive(true);
        if (GameManager* m = manager.Get()) {
            m->ExcavatorControls(kDeliverControl, false);
            m->SliderMaxValues(kDeliverControl, kDeliveredAngle);
        }
        Invoke("ActiveControls", kHandOverDelay);
    }
    if (tag == kTagFinish) {
        if (Task* station = Task::Current())
            station->StartTask();
        else
            Log::Warning("The road's finish was reached, but there is no station Task{} to start",
                         DataStorage::count_task);
    }
}

void CoasterTrigger::ActiveControls()
{
    GameManager* m = manager.Get();
    // Not behind an unanswered video offer (handed over once it is watched), never once the level is over.
    if (LevelStatus::Halted()) {
        if (!LevelStatus::Over())
            Invoke("ActiveControls", kRetrySeconds);
        return;
    }
    if (TaskHandling* sequencer = task_handling.Get())
        sequencer->TaskComplete();
    if (m)
        m->SliderMaxValues(kDeliverControl, kHandedOverAngle);
    if (CameraControl* camera = camera_view.Get())
        camera->ChangePlayer();
    if (m)
        m->ConstructRoadControls(kStartControl, true);
}
