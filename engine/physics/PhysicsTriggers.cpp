// Trigger pairing: each trigger's overlaps now against the last step's, as
// enter and exit events in enlist order.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace {

struct TouchTest final : btCollisionWorld::ContactResultCallback
{
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        if (point.getDistance() <= 0)
            touching = true;
        return 0;
    }
};

} // namespace

int PhysicsWorld::Impl::GroupOf(const Collider& trigger)
{
    return trigger.state->body ? physics_group::kBodySensor : physics_group::kSensor;
}

int PhysicsWorld::Impl::QueryOf(const Collider& trigger)
{
    return trigger.state->body ? physics_group::kBodySensorQuery : physics_group::kSensorQuery;
}

// The colliders touching `trigger` now, by enlist order.
std::vector<Collider*> PhysicsWorld::Impl::Touching(Collider& trigger)
{
    btCollisionObject* object = trigger.state->object.get();
    const int query = QueryOf(trigger);
    struct Candidates final : btBroadphaseAabbCallback
    {
        std::vector<btCollisionObject*> found;
        const btCollisionObject* self;
        int query;
        bool process(const btBroadphaseProxy* proxy) override
        {
            auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (other != self && (proxy->m_collisionFilterGroup & query) && other->getUserPointer())
                found.push_back(other);
            return true;
        }
    } candidates;
    candidates.self = object;
    candidates.query = query;
    btVector3 low, high;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), low, high);
    broadphase.aabbTest(low, high, candidates);

    std::vector<Collider*> now;
    for (btCollisionObject* other : candidates.found) {
        auto* found = static_cast<Collider*>(other->getUserPointer());
        // Two triggers that see each other meet once: the one enlisted first reports it.
        if (found->is_trigger && found->state->order < trigger.state->order &&
            (QueryOf(*found) & GroupOf(trigger)))
            continue;
        TouchTest touching;
        world.contactPairTest(object, other, touching);
        if (touching.touching)
            now.push_back(found);
    }
    std::sort(now.begin(), now.end(),
              [](const Collider* a, const Collider* b) { return a->state->order < b->state->order; });
    return now;
}

std::vector<PhysicsWorld::Impl::Event> PhysicsWorld::Impl::CompareOverlaps()
{
    std::vector<Event> events;
    for (Collider* c : colliders) {
        if (!c->is_trigger)
            continue;
        ColliderState& s = *c->state;
        const std::vector<Collider*> now = Touching(*c);
        std::vector<Handle<Collider>> next(now.begin(), now.end());
        for (const Handle<Collider>& h : next)
            if (std::find(s.inside.begin(), s.inside.end(), h) == s.inside.end())
                events.push_back({c, h, true});
        for (const Handle<Collider>& h : s.inside)
            if (h && std::find(next.begin(), next.end(), h) == next.end())
                events.push_back({c, h, false});
        s.inside = std::move(next);
    }
    return events;
}
