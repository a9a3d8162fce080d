/*
 * Keeps a vehicle's inputs and tuning, works out how far its wheels may steer at a given speed,
 * and answers queries about its motion. No force is applied here: the component joins the running
 * PhysicsWorld while enabled, and the world's step drives the enlisted vehicles.
 * VehicleKeyboardInput writes three of the inputs on each update.
 */
#include "engine/physics/VehicleController.h"

#include "engine/core/Input.h"
#include "engine/physics/BulletState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Binder.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <utility>

void VehicleController::Bind(Binder<VehicleController>& b)
{
    b.Field("throttle", &VehicleController::throttle)
        .Field("brake", &VehicleController::brake)
        .Field("handbrake", &VehicleController::handbrake)
        .Field("steer", &VehicleController::steer)
        .Field("reverse_gear", &VehicleController::reverse_gear)
        .Field("motor_force", &VehicleController::motor_force)
        .Field("top_speed", &VehicleController::top_speed)
        .Field("reverse_top_speed", &VehicleController::reverse_top_speed)
        .Field("brake_force", &VehicleController::brake_force)
        .Field("handbrake_force", &VehicleController::handbrake_force)
        .Field("max_steer_angle", &VehicleController::max_steer_angle)
        .Field("steer_grip", &VehicleController::steer_grip)
        .Field("steer_lag", &VehicleController::steer_lag)
        .Field("wheel_radius", &VehicleController::wheel_radius)
        .Field("wheel_base", &VehicleController::wheel_base)
        .Field("track_width", &VehicleController::track_width)
        .Field("wheel_height", &VehicleController::wheel_height)
        .Field("suspension_rest", &VehicleController::suspension_rest)
        .Field("suspension_stiffness", &VehicleController::suspension_stiffness)
        .Field("suspension_damping", &VehicleController::suspension_damping)
        .Field("friction_slip", &VehicleController::friction_slip)
        .Field("roll_influence", &VehicleController::roll_influence)
        .Field("air_drag", &VehicleController::air_drag)
        .Field("rolling_resistance", &VehicleController::rolling_resistance)
        .Field("engine_braking", &VehicleController::engine_braking);
    b.State("speed", &VehicleController::Speed);
    b.State("wheel_angle", &VehicleController::WheelAngle);
}

VehicleController::VehicleController() : state(std::make_unique<VehicleState>())
{
}

// Defaulted here, not in the header, because deleting the VehicleState needs its complete type.
VehicleController::~VehicleController() = default;

float VehicleController::Speed() const
{
    return state->vehicle ? state->vehicle->getCurrentSpeedKmHour() : 0.0f;
}

float VehicleController::LockAt(float kmh) const
{
    // A turn of radius wheel_base / tan(lock) at v pulls v² tan(lock) / wheel_base sideways.
    const float metres = kmh / 3.6f;
    // Speed is squared, so its sign does not matter. The floor avoids dividing by zero at a
    // standstill, where the angle nears 90 degrees and max_steer_angle wins. With the defaults, 30
    // km/h gives 17 / 69.4, about 0.245, or 13.8 degrees; 10 km/h gives 65.6, cut to 36.
    const float gripped = std::atan(steer_grip * wheel_base / std::max(metres * metres, 1e-6f));
    return std::min(max_steer_angle, glm::degrees(gripped));
}

float VehicleController::TakeKnock()
{
    // Reads and clears together, so of two readers only the first gets the knock.
    return std::exchange(knock, 0.0f);
}

void VehicleController::OnEnable()
{
    if (PhysicsWorld* world = PhysicsWorld::Find())
        world->Enlist(*this);
}

void VehicleController::OnDisable()
{
    // Find() is null once the world has been destroyed, so a vehicle may be disabled after it.
    if (PhysicsWorld* world = PhysicsWorld::Find())
        world->Dismiss(*this);
}

void VehicleKeyboardInput::Update()
{
    VehicleController* vehicle = GetComponent<VehicleController>();
    if (!vehicle)
        return;
    auto held = [](const char* a, const char* b) { return Input::KeyDown(a) || Input::KeyDown(b); };
    // Opposite keys cancel: W with S gives 1 - 1 = 0. Every update overwrites throttle, steer and
    // brake, whatever other code put there; handbrake is left alone.
    vehicle->throttle = static_cast<float>(held("w", "up")) - static_cast<float>(held("s", "down"));
    vehicle->steer = static_cast<float>(held("d", "right")) - static_cast<float>(held("a", "left"));
    vehicle->brake = Input::KeyDown("space") ? 1.0f : 0.0f;
}
