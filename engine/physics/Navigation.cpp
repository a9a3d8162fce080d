/*
 * Moves objects by writing their transforms each frame, in two ways: along a route, or over the
 * ground towards one target. Both limit a frame's travel to speed times elapsed time and turn the
 * object through the same helper. The route spends leftover travel on later waypoints; the walk
 * ends at a set distance from its target.
 */
#include "engine/core/Time.h"
#include "engine/physics/NavigationAgent.h"
#include "engine/physics/WalkingController.h"

#include <cmath>

namespace {

constexpr float kArrivedSlack = 1e-4f; // the last step lands on the stop distance give or take rounding

// Turns `t` to look along `direction` on the ground plane.
void Face(Transform& t, glm::vec3 direction)
{
    // Compares squared lengths: under 1e-4 across the ground, as for a waypoint straight above,
    // there is no heading and the old rotation stays.
    if (direction.x * direction.x + direction.z * direction.z < 1e-8f)
        return;
    const float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    t.SetEulerAngles({0, yaw, 0});
}

} // namespace

void NavigationAgent::Bind(Binder<NavigationAgent>& b)
{
    b.Field("waypoints", &NavigationAgent::waypoints).Field("speed", &NavigationAgent::speed);
    b.Field("loop", &NavigationAgent::loop);
    b.Method("Stop", &NavigationAgent::Stop).Method("Resume", &NavigationAgent::Resume);
}

void NavigationAgent::Update()
{
    if (stopped || waypoints.empty())
        return;
    Transform& t = Owner().Transform();
    // Distance left to travel this frame. At speed 6 and 0.5 s it is 3: a waypoint 1 away is
    // reached, leaving 2 to spend towards the following one.
    float budget = speed * Time::DeltaTime();
    // A fast agent may pass several close waypoints in one frame.
    for (size_t guard = 0; budget > 0 && guard < waypoints.size(); ++guard) {
        if (next >= waypoints.size()) {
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
        if (distance > budget) {
            Face(t, to);
            t.SetPosition(t.Position() + to / distance * budget);
            return;
        }
        t.SetPosition(waypoint->Transform().Position());
        budget -= distance;
        ++next;
    }
}

void WalkingController::Bind(Binder<WalkingController>& b)
{
    b.Field("target", &WalkingController::target).Field("speed", &WalkingController::speed);
    b.Field("stop_distance", &WalkingController::stop_distance);
}

bool WalkingController::Arrived() const
{
    const GameObject* goal = target.Get();
    if (!goal)
        return false;
    glm::vec3 to = goal->Transform().Position() - Owner().Transform().Position();
    to.y = 0;
    return glm::length(to) <= stop_distance + kArrivedSlack;
}

void WalkingController::Update()
{
    // Cleared first, so that both early returns leave it false.
    walking = false;
    GameObject* goal = target.Get();
    if (!goal)
        return;
    Transform& t = Owner().Transform();
    glm::vec3 to = goal->Transform().Position() - t.Position();
    to.y = 0;
    const float distance = glm::length(to);
    if (distance <= stop_distance + kArrivedSlack)
        return;
    walking = true;
    Face(t, to);
    // The remaining gap caps the step: 5 away with a stop_distance of 2, it moves 3 at most.
    const float step = std::min(speed * Time::DeltaTime(), distance - stop_distance);
    t.SetPosition(t.Position() + to / distance * step);
}
