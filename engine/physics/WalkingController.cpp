/*
 * Moves an object straight towards its target, one step per update, and passes whether it stepped
 * to the Animator. Walk and Arrived share one distance test, so they agree on when the goal is
 * reached.
 */
#include "engine/physics/WalkingController.h"

#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/physics/Face.h"
#include "engine/reflect/Binder.h"

#include <algorithm>

namespace {

constexpr float kArrivedSlack = 1e-4f; // the last step lands on the stop distance give or take rounding

} // namespace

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
    // Height is ignored: a target straight overhead counts as reached.
    to.y = 0;
    return glm::length(to) <= stop_distance + kArrivedSlack;
}

void WalkingController::Update()
{
    walking = Walk();
    if (Animator* animator = GetComponent<Animator>())
        animator->SetBool(kWalkingFlag, walking);
}

bool WalkingController::Walk()
{
    GameObject* goal = target.Get();
    if (!goal)
        return false;
    Transform& t = Owner().Transform();
    glm::vec3 to = goal->Transform().Position() - t.Position();
    to.y = 0;
    const float distance = glm::length(to);
    if (distance <= stop_distance + kArrivedSlack)
        return false;
    Face(t, to);
    // Capped so a long frame cannot overshoot: 0.5 m away with a stop distance of 0.3, a 0.2 s
    // frame allows 0.28 m but steps 0.2.
    const float step = std::min(speed * Time::DeltaTime(), distance - stop_distance);
    t.SetPosition(t.Position() + to / distance * step);
    return true;
}
