#pragma once
#include "engine/core/GameObject.h"

#include <glm/vec3.hpp>
#include <memory>

struct BodyState;

// Makes its object (with the colliders on it and below it) move under physics:
// dynamic, or kinematic (moved only by its transform, still felt by triggers and
// other bodies). May be added during play to an object that already has
// colliders: they join it at the next physics step.
class RigidBody final : public Component
{
public:
    static void Bind(Binder<RigidBody>& b);

    float mass = 1;
    bool is_kinematic = false;
    bool use_gravity = true;
    float linear_damping = 0;
    float angular_damping = 0.05f;
    // Grip against what it touches (multiplied with the other's, scenery 0.5): a
    // tall, light thing needs more than the default to tip over rather than slide.
    float friction = 0.5f;
    // Bodies that share a non-zero group never collide with each other: the
    // hundreds of pieces of one shattered object.
    int no_collide_group = 0;

    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(glm::vec3 velocity);
    void AddForce(glm::vec3 force); // newtons, world space, this step
    void AddImpulse(glm::vec3 impulse);

    RigidBody();
    ~RigidBody() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class VehicleController;
    std::unique_ptr<BodyState> state;
    glm::vec3 pending_velocity{0}; // set before the body exists
    glm::vec3 pending_angular{0};
};
