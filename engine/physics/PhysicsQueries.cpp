// Ray and sphere casts against the world as it stands, brought up to date first.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace {

// A sphere swept like a ray: the same filter.
struct SolidSweep final : btCollisionWorld::ClosestConvexResultCallback
{
    SolidSweep(const btVector3& from, const btVector3& to, int filter)
        : ClosestConvexResultCallback(from, to), filter(filter)
    {
        m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
    }
    // Replaces Bullet's group and mask test, so the filter passed in alone decides which objects
    // the sweep can hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Sees(proxy, filter, nullptr); }
    int filter;
};

// Bullet's own ray test runs a general convex cast for every shape it meets. The
// boxes most of the world is made of are met here by the slab test instead,
// exactly and for a small part of the cost; other shapes go to Bullet.
struct RayWalk final : btBroadphaseRayCallback
{
    RayWalk(const btVector3& from, const btVector3& to, SolidRay& ray) : from(from), to(to), ray(ray)
    {
        // Bullet's single-object ray test takes its end points as transforms; only their origins
        // matter, so the rotations are identity.
        from_place.setIdentity();
        from_place.setOrigin(from);
        to_place.setIdentity();
        to_place.setOrigin(to);
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            // A zero component would divide by zero, so a very large inverse stands in. The signs
            // tell the broadphase which corner of a bounding box the ray meets first along each
            // axis.
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The direction has unit length, so this is the ray's length: 50 for a ray from the origin
        // to (0, 0, 50).
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        // Nothing can be nearer than a hit at fraction 0, so the remaining candidates are not
        // tested.
        if (ray.m_closestHitFraction == 0)
            return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!ray.needsCollision(object->getBroadphaseHandle()))
            return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
            HitBox(*object, *static_cast<const btBoxShape*>(shape));
        else
            btCollisionWorld::rayTestSingle(from_place, to_place, object, shape, object->getWorldTransform(),
                                            ray);
        return true;
    }

    // Where the ray enters the box, as a fraction of its length, and the face's
    // normal; a ray that starts inside meets it at once, facing back along the ray.
    void HitBox(const btCollisionObject& object, const btBoxShape& box)
    {
        const btTransform& place = object.getWorldTransform();
        // In the box's own frame its faces are axis-aligned, whatever its rotation. For half
        // extents of 1 at the origin and a ray from x = -5 to x = 5, start is -5 and step 10, so
        // the ray enters at 0.4 and leaves at 0.6.
        const btVector3 start = place.invXform(from), step = place.invXform(to) - start;
        const btVector3 half = box.getHalfExtentsWithMargin();
        btScalar enter = 0, leave = 1;
        int face = -1;
        for (int i = 0; i < 3; ++i) {
            // The ray runs parallel to this pair of faces: it misses if it starts outside them,
            // and otherwise they put no limit on it.
            if (btFabs(step[i]) < SIMD_EPSILON) {
                if (btFabs(start[i]) > half[i])
                    return;
                continue;
            }
            btScalar near_t = (-half[i] - start[i]) / step[i], far_t = (half[i] - start[i]) / step[i];
            if (near_t > far_t)
                std::swap(near_t, far_t);
            // Since enter begins at 0, a box wholly behind the start has a negative leave and is
            // rejected below. The last axis to raise enter is the face the ray comes in through.
            if (near_t > enter) {
                enter = near_t;
                face = i;
            }
            leave = std::min(leave, far_t);
            if (enter > leave)
                return;
        }
        // Candidates arrive in no order of distance, so only a strictly nearer hit replaces the
        // one held; a tie keeps the earlier.
        if (enter >= ray.m_closestHitFraction)
            return;
        btVector3 normal;
        // No face raised enter above 0, so the ray starts inside the box or on its surface.
        if (face < 0) {
            normal = from - to;
        } else {
            btVector3 local(0, 0, 0);
            // The normal points against the travel: a ray going towards +X meets the face whose
            // normal is -X.
            local[face] = step[face] > 0 ? -1 : 1;
            normal = place.getBasis() * local;
        }
        btCollisionWorld::LocalRayResult hit(&object, nullptr, normal.normalized(), enter);
        // The true says the normal is already in world space, so it is not rotated a second time.
        ray.addSingleResult(hit, true);
    }

    btVector3 from, to;
    btTransform from_place, to_place;
    SolidRay& ray;
};

} // namespace

// Tests candidates straight from the broadphase and leaves the nearest hit in `ray`. The bounds
// must be current beforehand, or a moved object can be passed over.
void RayTest(btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& to, SolidRay& ray)
{
    RayWalk walk(from, to, ray);
    broadphase.rayTest(from, to, walk);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float max_distance)
{
    // The order matters: objects must exist before transforms are copied into them, and colliders
    // riding on bodies are placed after that.
    impl->Arrange();
    impl->PlaceBeforeStep();
    impl->FollowBodies(); // also brings the bounds of scenery moved by code up to date
    const float length = glm::length(direction);
    if (length <= 0)
        return std::nullopt;
    // An infinite end point would turn the arithmetic into NaN, so an unbounded ray gets a long
    // finite reach. Hit fractions are of this reach: 0.25 of 40 is a distance of 10.
    const float reach = std::isfinite(max_distance) ? max_distance : 1e5f;
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + direction / length * reach);
    SolidRay ray(from, to, nullptr);
    RayTest(impl->broadphase, from, to, ray);
    if (!ray.hasHit())
        return std::nullopt;
    // The user pointer was set when the object was arranged; a body with a single collider carries
    // that collider.
    auto* collider = static_cast<Collider*>(ray.m_collisionObject->getUserPointer());
    return RaycastHit{collider, FromBullet(ray.m_hitPointWorld),
                      FromBullet(ray.m_hitNormalWorld.normalized()), ray.m_closestHitFraction * reach};
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(glm::vec3 origin, glm::vec3 direction, float radius,
                                                   float max_distance, bool static_only)
{
    impl->Arrange();
    // Body placements may be out of date after this branch, which does no harm because the filter
    // below admits only the static group.
    if (static_only) {
        impl->PlaceScenery(); // the bodies are not looked at
    } else {
        impl->PlaceBeforeStep();
        impl->FollowBodies();
    }
    const float length = glm::length(direction);
    if (length <= 0 || radius <= 0)
        return std::nullopt;
    const float reach = std::isfinite(max_distance) ? max_distance : 1e5f;
    const glm::vec3 end = origin + direction / length * reach;
    btTransform from, to;
    from.setIdentity();
    from.setOrigin(ToBullet(origin));
    to.setIdentity();
    to.setOrigin(ToBullet(end));
    const btSphereShape sphere(radius);
    SolidSweep sweep(from.getOrigin(), to.getOrigin(),
                     static_only ? physics_group::kStatic : physics_group::kRayMask);
    impl->world.convexSweepTest(&sphere, from, to, sweep);
    if (!sweep.hasHit())
        return std::nullopt;
    auto* collider = static_cast<Collider*>(sweep.m_hitCollisionObject->getUserPointer());
    // The distance is how far the sphere's centre travels, not how far away the contact point is:
    // with radius 1 and a wall 10 ahead, it is about 9.
    return RaycastHit{collider, FromBullet(sweep.m_hitPointWorld),
                      FromBullet(sweep.m_hitNormalWorld.normalized()), sweep.m_closestHitFraction * reach};
}

std::optional<RaycastHit> Physics::SphereCast(glm::vec3 origin, glm::vec3 direction, float radius,
                                              float max_distance, bool static_only)
{
    // Without a world the answer is empty, which a caller cannot tell from a miss.
    PhysicsWorld* world = PhysicsWorld::Find();
    return world ? world->SphereCast(origin, direction, radius, max_distance, static_only) : std::nullopt;
}

std::optional<RaycastHit> Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float max_distance)
{
    PhysicsWorld* world = PhysicsWorld::Find();
    return world ? world->Raycast(origin, direction, max_distance) : std::nullopt;
}
