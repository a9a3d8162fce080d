#include "engine/physics/Collider.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletState.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

Collider::Collider() : state(std::make_unique<ColliderState>()) {}

Collider::~Collider() = default;

RigidBody* Collider::AttachedBody() const { return state->arranged ? state->body : nullptr; }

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

void BoxCollider::Bind(Binder<BoxCollider>& b)
{
    BindColliderFields(b);
    b.Field("size", &BoxCollider::size);
}

void SphereCollider::Bind(Binder<SphereCollider>& b)
{
    BindColliderFields(b);
    b.Field("radius", &SphereCollider::radius);
}

void MeshCollider::Bind(Binder<MeshCollider>& b)
{
    BindColliderFields(b);
    b.Field("points", &MeshCollider::points);
}

#include "engine/physics/NavigationAgent.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/VehicleController.h"
#include "engine/physics/WalkingController.h"

void RegisterPhysicsComponents()
{
    (void)ClassOf<BoxCollider>();
    (void)ClassOf<SphereCollider>();
    (void)ClassOf<MeshCollider>();
    (void)ClassOf<RigidBody>();
    (void)ClassOf<VehicleController>();
    (void)ClassOf<VehicleKeyboardInput>();
    (void)ClassOf<NavigationAgent>();
    (void)ClassOf<WalkingController>();
}
