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
        if (Touch(world, *object, *other))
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
