#pragma once
// The physics world's own state, shared by the sources of engine/physics that
// each handle one concern of it; nothing outside engine/physics includes it.
#include "engine/core/Handle.h"
#include "engine/physics/BulletState.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <vector>

class Collider;
class RigidBody;
class VehicleController;

inline btVector3 ToBullet(glm::vec3 v)
{
    return {v.x, v.y, v.z};
}
inline glm::vec3 FromBullet(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(glm::quat q)
{
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat FromBullet(const btQuaternion& q)
{
    return {q.w(), q.x(), q.y(), q.z()};
}

// Bodies of one shattered object never collide with each other, and nothing
// that code moves (a kinematic body: traffic, a work machine) is paired with
// scenery or with another such: neither side would answer the contact.
struct PieceFilter final : btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override
    {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        if (oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject())
            return false;
        return oa->getUserIndex2() == 0 || oa->getUserIndex2() != ob->getUserIndex2();
    }
};

// The pairs the triggers' broadphase keeps: a trigger and what its query
// groups take in (PhysicsTriggers.cpp).
struct TriggerPairFilter final : btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// What a ray or a sweep may hit: something in the `filter` groups, not on the
// ignore layer, and not `skip_body`.
inline bool Sees(const btBroadphaseProxy* proxy, int filter, const btCollisionObject* skip_body)
{
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == skip_body || object->getUserIndex() == PhysicsWorld::kIgnoreRaycastLayer)
        return false;
    return (proxy->m_collisionFilterGroup & filter) != 0;
}

// Rays see scenery and the solid colliders of bodies, never triggers, and skip
// the ignore layer and, for a wheel, its own vehicle.
struct SolidRay final : btCollisionWorld::ClosestRayResultCallback
{
    SolidRay(const btVector3& from, const btVector3& to, const btCollisionObject* skip_body)
        : ClosestRayResultCallback(from, to), skip_body(skip_body)
    {
        m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Sees(proxy, filter, skip_body); }
    int filter = physics_group::kRayMask;
    const btCollisionObject* skip_body;
};

// The closest hit along the ray that `ray` accepts, as Bullet's rayTest finds it.
void RayTest(btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& to, SolidRay& ray);

struct PhysicsWorld::Impl
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    PieceFilter piece_filter;
    btSequentialImpulseConstraintSolver solver;
    // Triggers meet what they overlap through a broadphase of their own, which
    // holds a copy of the bounds of everything they can meet and keeps their
    // overlapping pairs as things begin and end to overlap. Bullet's own stays
    // as it was: the pairs it steps never include a trigger.
    btDbvtBroadphase trigger_broadphase;
    TriggerPairFilter trigger_pair_filter;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<Collider*> colliders; // in enlist order
    std::vector<RigidBody*> bodies;
    std::vector<VehicleController*> vehicles;
    uint64_t next_order = 1;
    uint64_t scenery_placed_at = ~uint64_t{0}; // Transform::WatchedChanges() when scenery was last placed
    bool dirty = false;
    static constexpr long kManyArriving = 64; // bodies new in one arrangement
    // Shapes replaced since the last arrangement: a body may hold one until it is made again.
    std::vector<std::unique_ptr<btCollisionShape>> retired_shapes;

    Impl();
    ~Impl();

    // Bodies and colliders.
    void RemoveObject(ColliderState& s);
    void RemoveBody(BodyState& s);
    static RigidBody* BodyOf(const Collider& c);
    void ArrangeCollider(Collider& c, RigidBody* body, bool alone);
    void ArrangeBody(RigidBody& b, const std::vector<Collider*>& members);
    void Arrange();
    void Place(Collider& c);
    void PlaceScenery(); // colliders with no body: scenery and static triggers
    void PlaceBeforeStep();
    void WriteBackBodies();
    void FollowBodies();

    // Vehicles.
    void RemoveVehicle(VehicleState& s);
    void ArrangeVehicle(VehicleController& v);
    void DriveVehicles(float seconds);
    // After a step: how hard each vehicle's body was struck (its wheels touch nothing).
    void MeasureKnocks();

    // Triggers' copies of the bounds: made with the Bullet object, moved with it.
    void CopyForTriggers(btCollisionObject& object, btBroadphaseProxy*& copy);
    void DropTriggerCopy(btBroadphaseProxy*& copy);
    void MoveTriggerCopy(btCollisionObject& object, btBroadphaseProxy* copy);
    void MoveBodiesTriggerCopies();

    // Triggers.
    struct Event
    {
        Handle<Collider> trigger;
        Handle<Collider> other;
        bool enter;
    };

    static bool Reports(const btBroadphaseProxy& trigger, const btBroadphaseProxy& other);
    // Triggers with something inside them after the last comparison.
    std::vector<Handle<Collider>> occupied_triggers;
    struct TriggerCandidate
    {
        Collider* trigger;
        btCollisionObject* other;
    };
    struct TriggerScratch // kept from step to step, so a step allocates nothing when nothing changes
    {
        std::vector<TriggerCandidate> candidates;
        std::vector<Collider*> visited, now;
    } trigger_scratch;
    std::vector<Event> CompareOverlaps();
};
