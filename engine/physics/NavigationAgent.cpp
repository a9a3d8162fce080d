/*
 * Spends each frame's travel distance along the route, snapping to waypoints within reach and
 * carrying the remainder on to the next.
 */
#include "engine/physics/NavigationAgent.h"

#include "engine/core/Time.h"
#include "engine/physics/Face.h"
#include "engine/reflect/Binder.h"

void NavigationAgent::Bind(Binder<NavigationAgent>& b)
{
    b.Field("waypoints", &NavigationAgent::waypoints).Field("speed", &NavigationAgent::speed);
    b.Field("loop", &NavigationAgent::loop);
    b.State("stopped", &NavigationAgent::stopped); // by a TrafficStop, while the player is in front
    b.Method("Stop", &NavigationAgent::Stop).Method("Resume", &NavigationAgent::Resume);
}

void NavigationAgent::Update()
{
    if (stopped || waypoints.empty())
        return;
    Transform& t = Owner().Transform();
    // At 6 m/s a 0.5 s frame gives 3 m: a waypoint 2 m off is reached, leaving 1 m for the next.
    float budget = speed * Time::DeltaTime();
    // A fast agent may pass several close waypoints in one frame.
    for (size_t guard = 0; budget > 0 && guard < waypoints.size(); ++guard) {
        if (next >= waypoints.size()) {
            // Here next stays one past the last waypoint, so later updates end here too.
            if (!loop)
                return;
            next = 0;
        }
        GameObject* waypoint = waypoints[next].Get();
        if (!waypoint) {
            ++next; // a destroyed waypoint is passed by
            continue;
        }
        const glm::vec3 to = waypoint->Transform().Position() - t.Position();
        const float distance = glm::length(to);
        // As budget is above zero, a zero distance is never divided by.
        if (distance > budget) {
            Face(t, to);
            t.SetPosition(t.Position() + to / distance * budget);
            return;
        }
        t.SetPosition(waypoint->Transform().Position());
        // Waypoints on one spot use up no budget; guard then ends the loop.
        budget -= distance;
        ++next;
    }
}
