/*
 * Shows a particle effect while the tool touches a repair patch. Entry picks the effect from the
 * step last picked in TaskHandling and sets it looping; exit ends the loop on that same effect,
 * even if the step has changed meanwhile.
 */
#include "game/tasks/TriggerDetection.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Binder.h"
#include "engine/render/ParticleSystem.h"
#include "game/Names.h"
#include "game/TaskTypes.h"
#include "game/state/DataStorage.h"
#include "game/tasks/TaskHandling.h"

void TriggerDetection::Bind(Binder<TriggerDetection>& b)
{
    b.Field("value", &TriggerDetection::value);
}

void TriggerDetection::Start()
{
    if (GameObject* events = Find(kEventHandling))
        task_handling = events->GetComponent<TaskHandling>();
}

void TriggerDetection::SetLooping(GameObject& effect, bool looping)
{
    ParticleSystem* ps = effect.GetComponent<ParticleSystem>();
    if (!ps)
        return;
    ps->looping = looping;
    // An effect whose last cycle has run out starts again at the next contact.
    if (looping && !ps->IsEmitting())
        ps->Play();
}

bool TriggerDetection::Stopped() const
{
    const TaskHandling* sequencer = task_handling.Get();
    // game_end is tested as well because TaskHandling sets it on a wrong pick, while the running
    // clip still plays on.
    return DataStorage::game_end || (sequencer && sequencer->Halted());
}

void TriggerDetection::OnTriggerEnter(Collider& other)
{
    if (other.Owner().Tag() != kTagRepairPatch || Stopped())
        return;
    const TaskHandling* sequencer = task_handling.Get();
    const int step = sequencer ? sequencer->road_repairing_current_task : -1;
    // Scanning and rolling give -1, which has no child, so the effect chosen earlier is kept.
    const int child = step == kDrill || step == kSuck ? kDust : step == kFill ? kHotAsphalt : -1;
    if (GameObject* chosen = Owner().ChildOrNull(child)) {
        value = child;
        particle = chosen;
    }
    GameObject* effect = particle.Get();
    if (!effect)
        return; // no step with an effect has touched a patch yet
    // Switched on before it is played, since leaving a patch turns the hot asphalt object off.
    effect->SetActive(true);
    SetLooping(*effect, true);
}

void TriggerDetection::OnTriggerExit(Collider& other)
{
    GameObject* effect = particle.Get();
    if (other.Owner().Tag() != kTagRepairPatch || Stopped() || !effect)
        return;
    if (value == kHotAsphalt)
        effect->SetActive(false);
    SetLooping(*effect, false); // what is out fades after this cycle
}
