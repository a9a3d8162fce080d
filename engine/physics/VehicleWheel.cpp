/*
 * Turns the distance a vehicle moved in a frame into wheel roll. Start records where the vehicle
 * stands, LateUpdate measures from that mark and moves it on, and Apply writes roll and yaw into
 * the wheel's local rotation.
 */
#include "engine/physics/VehicleWheel.h"

#include "engine/physics/NavigationAgent.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehicleController.h"
#include "engine/reflect/Binder.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace {

// Farther than a vehicle goes in a frame: it was put somewhere (a level's start,
// a recovery), and its wheels did not roll there.
constexpr float kJump = 5;

} // namespace

void VehicleWheel::Bind(Binder<VehicleWheel>& b)
{
    b.Field("radius", &VehicleWheel::radius).Field("steers", &VehicleWheel::steers);
    b.State("roll", &VehicleWheel::roll).State("yaw", &VehicleWheel::yaw);
}

GameObject* VehicleWheel::Vehicle() const
{
    if (auto* controller = Owner().GetComponentInParent<VehicleController>())
        return &controller->Owner();
    // The search starts at the parent, so a RigidBody on the wheel itself does not count.
    for (GameObject* o = Owner().Parent(); o; o = o->Parent())
        if (o->GetComponent<RigidBody>() || o->GetComponent<NavigationAgent>())
            return o;
    return nullptr;
}

void VehicleWheel::Start()
{
    if (const GameObject* vehicle = Vehicle())
        last_position = vehicle->Transform().Position();
    Apply();
}

void VehicleWheel::LateUpdate()
{
    const GameObject* vehicle = Vehicle();
    if (!vehicle || radius <= 0)
        return;
    const Transform& t = vehicle->Transform();
    const glm::vec3 moved = t.Position() - last_position;
    // Updated even when the move is too long to roll by, so the frame after a jump measures from
    // the new place.
    last_position = t.Position();
    // With radius 0.5, 0.25 m forward adds 0.5 rad, about 28.6 degrees.
    if (glm::length(moved) < kJump)
        roll = std::fmod(roll + glm::degrees(glm::dot(moved, t.Forward()) / radius), 360.0f);
    // fmod keeps the sign, so backing past zero goes negative: -20 becomes 340.
    if (roll < 0)
        roll += 360;
    if (steers)
        if (const auto* controller = vehicle->GetComponent<VehicleController>())
            yaw = controller->WheelAngle();
    Apply();
}

void VehicleWheel::Apply()
{
    Owner().Transform().SetLocalEulerAngles({roll, yaw, 0});
}
