/*
 * Start finds the agent that drives this vehicle, and the two trigger callbacks stop and resume it
 * as the player's body comes and goes.
 */
#include "game/world/TrafficStop.h"

#include "engine/physics/Collider.h"
#include "engine/physics/NavigationAgent.h"
#include "engine/reflect/Binder.h"
#include "game/Names.h"

void TrafficStop::Bind(Binder<TrafficStop>& b)
{
    (void)b;
}

void TrafficStop::Start()
{
    // The walk up the parents ends at the first agent found, so the nearest one wins; with none,
    // both callbacks do nothing.
    for (GameObject* o = &Owner(); o && !agent; o = o->Parent())
        agent = o->GetComponent<NavigationAgent>();
}

void TrafficStop::OnTriggerEnter(Collider& other)
{
    if (other.Owner().Tag() == kTagPlayerBody)
        if (NavigationAgent* a = agent.Get())
            a->Stop();
}

void TrafficStop::OnTriggerExit(Collider& other)
{
    if (other.Owner().Tag() == kTagPlayerBody)
        if (NavigationAgent* a = agent.Get())
            a->Resume();
}
