/*
 * Hands a collider's enabling, disabling and reshaping to the physics world when there is one;
 * without one, reshaping just drops the shape.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/BulletState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

Collider::Collider() : state(std::make_unique<ColliderState>())
{
}

Collider::~Collider() = default;

RigidBody* Collider::AttachedBody() const
{
    // The body pointer can outlast an arrangement, so it counts only while arranged.
    return state->arranged ? state->body : nullptr;
}

void Collider::ShapeChanged()
{
    if (PhysicsWorld* world = PhysicsWorld::Find())
        world->Reshape(*this);
    else
        state->shape.reset();
}

void Collider::OnEnable()
{
    if (PhysicsWorld* world = PhysicsWorld::Find())
        world->Enlist(*this);
}

void Collider::OnDisable()
{
    if (PhysicsWorld* world = PhysicsWorld::Find())
        world->Dismiss(*this);
}
