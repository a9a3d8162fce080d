// Ray and sphere casts against the world as it stands, brought up to date first.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"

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
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Sees(proxy, filter, nullptr); }
    int filter;
};

} // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float max_distance)
{
    impl->Arrange();
    impl->PlaceBeforeStep();
    impl->FollowBodies(); // also brings the bounds of scenery moved by code up to date
    const float length = glm::length(direction);
    if (length <= 0)
        return std::nullopt;
    const float reach = std::isfinite(max_distance) ? max_distance : 1e5f;
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + direction / length * reach);
    SolidRay ray(from, to, nullptr);
    impl->world.rayTest(from, to, ray);
    if (!ray.hasHit())
        return std::nullopt;
    auto* collider = static_cast<Collider*>(ray.m_collisionObject->getUserPointer());
    return RaycastHit{collider, FromBullet(ray.m_hitPointWorld),
                      FromBullet(ray.m_hitNormalWorld.normalized()), ray.m_closestHitFraction * reach};
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(glm::vec3 origin, glm::vec3 direction, float radius,
                                                   float max_distance, bool static_only)
{
    impl->Arrange();
    impl->PlaceBeforeStep();
    impl->FollowBodies();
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
    return RaycastHit{collider, FromBullet(sweep.m_hitPointWorld),
                      FromBullet(sweep.m_hitNormalWorld.normalized()), sweep.m_closestHitFraction * reach};
}

std::optional<RaycastHit> Physics::SphereCast(glm::vec3 origin, glm::vec3 direction, float radius,
                                              float max_distance, bool static_only)
{
    PhysicsWorld* world = PhysicsWorld::Find();
    return world ? world->SphereCast(origin, direction, radius, max_distance, static_only) : std::nullopt;
}

std::optional<RaycastHit> Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float max_distance)
{
    PhysicsWorld* world = PhysicsWorld::Find();
    return world ? world->Raycast(origin, direction, max_distance) : std::nullopt;
}
