// Trigger pairing: each trigger's overlaps now against the last step's, as
// enter and exit events in enlist order. The triggers' broadphase keeps the
// pairs that overlap, so only a trigger with a pair or something inside is looked at.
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

// Two boxes overlap or touch unless one of the 15 axes of the separating axis
// test (each box's three faces and the nine crossings of their edges) holds
// them apart. Exact and a few hundred instructions, where Bullet's general
// pair test runs GJK and, for boxes that overlap as a trigger and the ground do
// all the time, EPA's penetration depth on top.
bool BoxesTouch(const btBoxShape& a_shape, const btTransform& a_place, const btBoxShape& b_shape,
                const btTransform& b_place)
{
    const btVector3 a = a_shape.getHalfExtentsWithMargin(), b = b_shape.getHalfExtentsWithMargin();
    const btMatrix3x3& ra = a_place.getBasis();
    const btMatrix3x3& rb = b_place.getBasis();
    btVector3 axes_a[3], axes_b[3];
    for (int i = 0; i < 3; ++i) {
        axes_a[i] = ra.getColumn(i);
        axes_b[i] = rb.getColumn(i);
    }
    // B's axes in A's frame, padded so that near-parallel edges give no false gap.
    btScalar r[3][3], abs_r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = axes_a[i].dot(axes_b[j]);
            abs_r[i][j] = btFabs(r[i][j]) + btScalar(1e-6);
        }
    const btVector3 d = b_place.getOrigin() - a_place.getOrigin();
    const btScalar t[3] = {d.dot(axes_a[0]), d.dot(axes_a[1]), d.dot(axes_a[2])};
    for (int i = 0; i < 3; ++i)
        if (btFabs(t[i]) > a[i] + b[0] * abs_r[i][0] + b[1] * abs_r[i][1] + b[2] * abs_r[i][2])
            return false;
    for (int j = 0; j < 3; ++j)
        if (btFabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >
            b[j] + a[0] * abs_r[0][j] + a[1] * abs_r[1][j] + a[2] * abs_r[2][j])
            return false;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra_ij = a[i1] * abs_r[i2][j] + a[i2] * abs_r[i1][j];
            const btScalar rb_ij = b[j1] * abs_r[i][j2] + b[j2] * abs_r[i][j1];
            if (btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra_ij + rb_ij)
                return false;
        }
    }
    return true;
}

bool Touch(btCollisionWorld& world, btCollisionObject& a, btCollisionObject& b)
{
    const btCollisionShape* a_shape = a.getCollisionShape();
    const btCollisionShape* b_shape = b.getCollisionShape();
    if (a_shape->getShapeType() == BOX_SHAPE_PROXYTYPE && b_shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
        return BoxesTouch(*static_cast<const btBoxShape*>(a_shape), a.getWorldTransform(),
                          *static_cast<const btBoxShape*>(b_shape), b.getWorldTransform());
    TouchTest touching;
    world.contactPairTest(&a, &b, touching);
    return touching.touching;
}

bool IsTrigger(int group)
{
    return group & (physics_group::kSensor | physics_group::kBodySensor);
}

// What a trigger of that group meets: at least one side belongs to a body.
int QueryOf(int trigger_group)
{
    return trigger_group == physics_group::kBodySensor ? physics_group::kBodySensorQuery
                                                       : physics_group::kSensorQuery;
}

bool Meets(const btBroadphaseProxy& trigger, const btBroadphaseProxy& other)
{
    return IsTrigger(trigger.m_collisionFilterGroup) &&
           (other.m_collisionFilterGroup & QueryOf(trigger.m_collisionFilterGroup));
}

Collider& ColliderOf(const btBroadphaseProxy& proxy)
{
    return *static_cast<Collider*>(
        static_cast<const btCollisionObject*>(proxy.m_clientObject)->getUserPointer());
}

// The true bounds, as Bullet's own broadphase has them now (the triggers' copy is padded).
bool BoundsOverlap(const btCollisionObject& a, const btCollisionObject& b)
{
    const btBroadphaseProxy& pa = *a.getBroadphaseHandle();
    const btBroadphaseProxy& pb = *b.getBroadphaseHandle();
    return TestAabbAgainstAabb2(pa.m_aabbMin, pa.m_aabbMax, pb.m_aabbMin, pb.m_aabbMax);
}

} // namespace

// Whether `trigger` tells of meeting `other`: two triggers that see each other
// meet once, and the one enlisted first reports it.
bool PhysicsWorld::Impl::Reports(const btBroadphaseProxy& trigger, const btBroadphaseProxy& other)
{
    if (!Meets(trigger, other))
        return false;
    return !(Meets(other, trigger) && ColliderOf(other).state->order < ColliderOf(trigger).state->order);
}

bool TriggerPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const
{
    return Meets(*a, *b) || Meets(*b, *a);
}

std::vector<PhysicsWorld::Impl::Event> PhysicsWorld::Impl::CompareOverlaps()
{
    trigger_broadphase.calculateOverlappingPairs(&dispatcher);

    // What each trigger may touch: the pairs it reports whose bounds overlap.
    std::vector<TriggerCandidate>& candidates = trigger_scratch.candidates;
    std::vector<Collider*>& visited = trigger_scratch.visited;
    candidates.clear();
    visited.clear();
    btBroadphasePairArray& pairs = trigger_broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        for (auto [self, other] : {std::pair(pairs[i].m_pProxy0, pairs[i].m_pProxy1),
                                   std::pair(pairs[i].m_pProxy1, pairs[i].m_pProxy0)}) {
            auto* self_object = static_cast<btCollisionObject*>(self->m_clientObject);
            auto* other_object = static_cast<btCollisionObject*>(other->m_clientObject);
            if (Reports(*self, *other) && BoundsOverlap(*self_object, *other_object)) {
                candidates.push_back({&ColliderOf(*self), other_object});
                visited.push_back(candidates.back().trigger);
            }
        }
    // Triggers with something inside may see it leave.
    for (const Handle<Collider>& h : occupied_triggers)
        if (Collider* c = h.Get(); c && c->is_trigger && c->state->object && !c->state->inside.empty())
            visited.push_back(c);
    const auto by_order = [](const Collider* a, const Collider* b) {
        return a->state->order < b->state->order;
    };
    std::sort(visited.begin(), visited.end(), by_order);
    visited.erase(std::unique(visited.begin(), visited.end()), visited.end());

    std::vector<Event> events;
    occupied_triggers.clear();
    std::vector<Collider*>& now = trigger_scratch.now;
    for (Collider* c : visited) {
        ColliderState& s = *c->state;
        now.clear();
        for (const TriggerCandidate& candidate : candidates)
            if (candidate.trigger == c && Touch(world, *s.object, *candidate.other))
                now.push_back(static_cast<Collider*>(candidate.other->getUserPointer()));
        std::sort(now.begin(), now.end(), by_order);
        const bool same =
            now.size() == s.inside.size() &&
            std::equal(now.begin(), now.end(), s.inside.begin(),
                       [](const Collider* a, const Handle<Collider>& b) { return a == b.Get(); });
        if (same) { // what stays inside sends nothing
            if (!s.inside.empty())
                occupied_triggers.emplace_back(c);
            continue;
        }
        std::vector<Handle<Collider>> next(now.begin(), now.end());
        for (const Handle<Collider>& h : next)
            if (std::find(s.inside.begin(), s.inside.end(), h) == s.inside.end())
                events.push_back({c, h, true});
        for (const Handle<Collider>& h : s.inside)
            if (h && std::find(next.begin(), next.end(), h) == next.end())
                events.push_back({c, h, false});
        s.inside = std::move(next);
        if (!s.inside.empty())
            occupied_triggers.emplace_back(c);
    }
    return events;
}
