/*
 * Turns the bucket's first contact with a brick into a loaded bucket. OnTriggerEnter destroys the
 * heap, shows the load, and informs the sequencer and the current task station; SliderValueModify
 * follows after a delay with the slider's new angle. The check flag lets this happen only once for
 * each component.
 */
#include "game/tasks/BricksHandling.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Binder.h"
#include "engine/render/ParticleSystem.h"
#include "game/Names.h"
#include "game/SceneChecks.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskHandling.h"

#include <fmt/format.h>

void BricksHandling::Bind(Binder<BricksHandling>& b)
{
    b.Field("dust", &BricksHandling::dust);
    b.State("check", &BricksHandling::check);
    b.Method("SliderValueModify", &BricksHandling::SliderValueModify);
}

void BricksHandling::CheckScene(const BricksHandling& self, SceneProblems& problems)
{
    const GameObject* holder = self.Owner().Parent();
    const GameObject* load = holder ? holder->ChildOrNull(0) : nullptr;
    // If the trigger itself were its parent's first child, OnTriggerEnter would take it for the
    // load and show the bucket nothing.
    if (!load || load == &self.Owner() || load->Tag() != kTagBricks)
        problems.Add(fmt::format("{}: the bucket's first child must be its load, tagged \"Bricks\"",
                                 self.Owner().Path()));
}

void BricksHandling::Start()
{
    if (GameObject* events = Find(kEventHandling))
        task_handling = events->GetComponent<TaskHandling>();
}

void BricksHandling::OnTriggerEnter(Collider& other)
{
    if (other.Owner().Tag() != kTagBricks || check)
        return;
    // Set before the rest, so further bricks of the heap that touch the bucket are ignored;
    // nothing here clears it.
    check = true;
    if (ParticleSystem* blown = dust.Get())
        blown->Emit(kScoopBurst);
    // The touched brick's parent is destroyed, which takes the other bricks under it along.
    if (GameObject* heap = other.Owner().Parent())
        Destroy(*heap);
    if (TaskHandling* sequencer = task_handling.Get())
        sequencer->excavator_control.Raise(kWorkStartControl, false);
    if (GameObject* holder = Owner().Parent())
        bricks = holder->ChildOrNull(0);
    if (GameObject* load = bricks.Get())
        load->SetActive(true);
    if (Task* station = Task::Current())
        station->ActiveCurrentParking();
    // The angle of 45 is sent later, apart from the control change above, when the load is already
    // in place.
    Invoke("SliderValueModify", 1);
}

void BricksHandling::SliderValueModify()
{
    if (TaskHandling* sequencer = task_handling.Get())
        sequencer->slider_reach.Raise(kWorkStartControl, kLoadedAngle);
}
