#pragma once
#include "engine/core/GameObject.h"

#include <glm/vec3.hpp>

// Turns a vehicle's visual wheel: it rolls by the distance its vehicle moved along
// the vehicle's own forward axis divided by `radius`, and a front wheel (`steers`)
// points where the vehicle's VehicleController points its wheels. The movement is
// measured on the vehicle's transform, so the same wheel turns under a driven
// vehicle, a kinematic machine moved by its own control, or a traffic car that its
// NavigationAgent moves. The vehicle is the nearest object above the wheel with a
// VehicleController, else with a RigidBody or a NavigationAgent.
//
// The wheel's own rotation is written whole (the steering about the vehicle's up,
// then the roll about the axle, the vehicle's x): hang the tyre's shapes under it,
// turned as they lie, and give the wheel itself no rotation of its own.
class VehicleWheel final : public Component
{
public:
    static void Bind(Binder<VehicleWheel>& b);

    float radius = 0.5f; // m, from the hub to the tread
    bool steers = false;

    // Degrees rolled so far, forwards positive (0..360), and steered to the right.
    float Roll() const { return roll; }
    float Yaw() const { return yaw; }

protected:
    void Start() override;
    // After the vehicle moved this frame, whoever moved it (physics, Update).
    void LateUpdate() override;

private:
    GameObject* Vehicle() const;
    void Apply();

    float roll = 0;
    float yaw = 0;
    glm::vec3 last_position{0};
};
