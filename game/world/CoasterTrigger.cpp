#include "game/world/CoasterTrigger.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Binder.h"
#include "game/Names.h"
#include "game/state/DataStorage.h"
#include "game/state/LevelStatus.h"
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
    if (GameObject* events = Find(kEventHandling))
        camera_view = events->GetComponent<CameraControl>();
    // On its own level the machine comes loaded; where another vehicle loads it, the load comes with it.
    const VehicleKind* kind = VehicleManager::KindInPlay(*this);
    if (GameObject* shown = load.Get(); shown && !(kind && kind->task_type == TaskType::ConstructRoad))
        shown->SetActive(false); // the excavator brings it
}

void CoasterTrigger::OnTriggerEnter(Collider& other)
{
    const std::string& tag = other.Owner().Tag();
    Log::Debug(tag);
    if (tag == kTagBricks && !check && accepts_load && accepts_load()) {
        check = true;
        other.Owner().SetActive(false); // tipped into the hopper: it leaves the bucket
        if (GameObject* shown = load.Get())
            shown->SetActive(true);
        excavator_control.Raise(kDeliverControl, false);
        slider_reach.Raise(kDeliverControl, kDeliveredAngle);
        Invoke("ActiveControls", kHandOverDelay);
    }
    if (tag == kTagFinish)
        finish_reached.Raise();
}

void CoasterTrigger::ActiveControls()
{
    // Not behind an unanswered video offer (handed over once it is watched), never once the level is over.
    if (LevelStatus::Halted()) {
        if (!LevelStatus::Over())
            Invoke("ActiveControls", kRetrySeconds);
        return;
    }
    handed_over.Raise();
    slider_reach.Raise(kDeliverControl, kHandedOverAngle);
    if (CameraControl* camera = camera_view.Get())
        camera->ChangePlayer();
    construct_road_control.Raise(kStartControl, true);
}
