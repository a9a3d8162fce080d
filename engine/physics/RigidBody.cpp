/*
 * Lets game code read and push a rigid body whether or not its Bullet object exists yet. Enabling
 * enlists it with the running world, and once `state->body` is built, calls go straight to Bullet.
 * Before that, velocities and impulses gather in the pending fields, while forces are dropped.
 * Each write to a live body also wakes it.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/BulletState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Binder.h"

namespace {
btVector3 ToBullet(glm::vec3 v)
{
    return {v.x, v.y, v.z};
}
glm::vec3 FromBullet(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
} // namespace

void RigidBody::Bind(Binder<RigidBody>& b)
{
    b.Field("mass", &RigidBody::mass)
        .Field("is_kinematic", &RigidBody::is_kinematic)
        .Field("use_gravity", &RigidBody::use_gravity)
        .Field("linear_damping", &RigidBody::linear_damping)
        .Field("angular_damping", &RigidBody::angular_damping)
        .Field("friction", &RigidBody::friction)
        .Field("no_collide_group", &RigidBody::no_collide_group);
}

RigidBody::RigidBody() : state(std::make_unique<BodyState>())
{
}

RigidBody::~RigidBody() = default;

void RigidBody::OnEnable()
{
    if (PhysicsWorld* world = PhysicsWorld::Find())
        world->Enlist(*this);
}

void RigidBody::OnDisable()
{
    if (PhysicsWorld* world = PhysicsWorld::Find())
        world->Dismiss(*this);
}

// Until the next physics step has built the body, velocities wait here.
glm::vec3 RigidBody::Velocity() const
{
    return state->body ? FromBullet(state->body->getLinearVelocity()) : pending_velocity;
}

void RigidBody::SetVelocity(glm::vec3 velocity)
{
    pending_velocity = velocity;
    if (state->body) {
        state->body->setLinearVelocity(ToBullet(velocity));
        // Bullet does not move a sleeping body, so without this the new velocity would sit unused
        // until something else woke it.
        state->body->activate(true);
    }
}

glm::vec3 RigidBody::AngularVelocity() const
{
    return state->body ? FromBullet(state->body->getAngularVelocity()) : pending_angular;
}

void RigidBody::SetAngularVelocity(glm::vec3 velocity)
{
    pending_angular = velocity;
    if (state->body) {
        state->body->setAngularVelocity(ToBullet(velocity));
        state->body->activate(true);
    }
}

void RigidBody::AddForce(glm::vec3 force)
{
    if (state->body) {
        state->body->applyCentralForce(ToBullet(force));
        state->body->activate(true);
    }
}

// Without a body the impulse becomes a velocity change: 10 on a mass of 2 adds 5. The 0.001 floor
// avoids dividing by zero.
void RigidBody::AddImpulse(glm::vec3 impulse)
{
    if (state->body) {
        state->body->applyCentralImpulse(ToBullet(impulse));
        state->body->activate(true);
    } else
        pending_velocity += impulse / std::max(mass, 0.001f);
}
