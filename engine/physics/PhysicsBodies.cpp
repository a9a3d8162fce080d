// Bodies and colliders: each enabled collider becomes scenery, a trigger, a
// detector or its body's own shape, and placements go into Bullet before a step
// and come back out after it.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/VehicleController.h"

#include <algorithm>
#include <map>

namespace {

btTransform Rigid(glm::vec3 position, glm::quat rotation)
{
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// The collider's placement in the world: its object's, moved by `center`.
btTransform ColliderPlacement(const Collider& c)
{
    const Transform& t = c.Owner().Transform();
    return Rigid(t.TransformPoint(c.center), t.Rotation());
}

glm::vec3 AbsScale(const Collider& c)
{
    return glm::abs(c.Owner().Transform().LossyScale());
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c)
{
    if (auto* box = dynamic_cast<const BoxCollider*>(&c))
        return std::make_unique<btBoxShape>(ToBullet(glm::abs(box->size) * 0.5f));
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c))
        return std::make_unique<btSphereShape>(std::abs(sphere->radius));
    if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (glm::vec3 p : mesh->points)
            hull->addPoint(ToBullet(p), false);
        hull->recalcLocalAabb();
        return hull;
    }
    return std::make_unique<btSphereShape>(0.01f);
}

void ApplyScale(btCollisionShape& shape, const Collider& c, glm::vec3 scale)
{
    if (dynamic_cast<const SphereCollider*>(&c)) {
        const float s = std::max({scale.x, scale.y, scale.z});
        scale = glm::vec3(s);
    }
    shape.setLocalScaling(ToBullet(scale));
}

} // namespace

void PhysicsWorld::Impl::CopyForTriggers(btCollisionObject& object, btBroadphaseProxy*& copy)
{
    const btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
    if (!(proxy.m_collisionFilterGroup & physics_group::kMetByTriggers))
        return;
    copy = trigger_broadphase.createProxy(proxy.m_aabbMin, proxy.m_aabbMax,
                                          object.getCollisionShape()->getShapeType(), &object,
                                          proxy.m_collisionFilterGroup, 0, &dispatcher);
}

void PhysicsWorld::Impl::DropTriggerCopy(btBroadphaseProxy*& copy)
{
    if (copy)
        trigger_broadphase.destroyProxy(copy, &dispatcher);
    copy = nullptr;
}

void PhysicsWorld::Impl::MoveTriggerCopy(btCollisionObject& object, btBroadphaseProxy* copy)
{
    const btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
    trigger_broadphase.setAabb(copy, proxy.m_aabbMin, proxy.m_aabbMax, &dispatcher);
}

// Bullet refreshes the bounds of what is awake: their copies follow.
void PhysicsWorld::Impl::MoveBodiesTriggerCopies()
{
    for (RigidBody* b : bodies)
        if (BodyState& s = *b->state; s.trigger_proxy && s.body->isActive())
            MoveTriggerCopy(*s.body, s.trigger_proxy);
}

void PhysicsWorld::Impl::RemoveObject(ColliderState& s)
{
    DropTriggerCopy(s.trigger_proxy);
    if (s.object)
        world.removeCollisionObject(s.object.get());
    s.object.reset();
    s.inside.clear();
    s.arranged = false;
}

void PhysicsWorld::Impl::RemoveBody(BodyState& s)
{
    DropTriggerCopy(s.trigger_proxy);
    if (s.body)
        world.removeRigidBody(s.body.get());
    s.body.reset();
    s.motion.reset();
    s.compound.reset();
    s.colliders.clear();
}

RigidBody* PhysicsWorld::Impl::BodyOf(const Collider& c)
{
    for (const GameObject* o = &c.Owner(); o; o = o->Parent())
        for (RigidBody* b : o->GetComponents<RigidBody>())
            if (b->IsActiveAndEnabled())
                return b;
    return nullptr;
}

// Gives the collider the Bullet object its place calls for; `alone` when it
// is its body's only solid collider, which the body itself then stands for.
void PhysicsWorld::Impl::ArrangeCollider(Collider& c, RigidBody* body, bool alone)
{
    ColliderState& s = *c.state;
    const bool own_object = c.is_trigger || !body || !alone;
    if (s.arranged && s.body == body && static_cast<bool>(s.object) == own_object)
        return;
    RemoveObject(s);
    s.body = body;
    s.arranged = true;
    if (!s.shape)
        s.shape = MakeShape(c);
    s.scale = AbsScale(c);
    ApplyScale(*s.shape, c, s.scale);
    if (!own_object)
        return;
    if (!body)
        c.Owner().Transform().Watch(); // scenery is placed again only when something watched changed

    int group, mask = 0;
    s.object = std::make_unique<btCollisionObject>();
    if (c.is_trigger || body) {
        s.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
        group = c.is_trigger ? (body ? physics_group::kBodySensor : physics_group::kSensor)
                             : physics_group::kDetector;
    } else {
        s.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        group = physics_group::kStatic;
        mask = physics_group::kStaticMask;
    }
    s.object->setCollisionShape(s.shape.get());
    s.object->setUserPointer(&c);
    s.object->setUserIndex(c.Owner().Layer());
    s.object->setUserIndex2(body ? body->no_collide_group : 0);
    // Asleep, so no step refreshes its bounds: it is placed, bounds and all, when its transform changes.
    s.object->setActivationState(ISLAND_SLEEPING);
    s.object->setWorldTransform(ColliderPlacement(c));
    s.placed_version = c.Owner().Transform().Version();
    world.addCollisionObject(s.object.get(), group, mask);
    CopyForTriggers(*s.object, s.trigger_proxy);
}

void PhysicsWorld::Impl::ArrangeBody(RigidBody& b, const std::vector<Collider*>& members)
{
    BodyState& s = *b.state;
    if (s.body && members == s.colliders)
        return;

    btVector3 velocity = ToBullet(b.pending_velocity), spin = ToBullet(b.pending_angular);
    if (s.body) {
        velocity = s.body->getLinearVelocity();
        spin = s.body->getAngularVelocity();
    }
    RemoveBody(s);
    s.colliders = members;
    const Transform& t = b.Owner().Transform();
    btTransform body_place = Rigid(t.Position(), t.Rotation());
    btCollisionShape* shape;
    s.shift = glm::vec3(0);
    // One collider of its own: the body is that shape, its middle where the
    // collider's is (shatter pieces, props). A vehicle keeps its frame, which
    // its wheels are placed in.
    if (members.size() == 1 && &members[0]->Owner() == &b.Owner() &&
        !b.Owner().GetComponent<VehicleController>()) {
        shape = members[0]->state->shape.get();
        s.shift = glm::inverse(t.Rotation()) * (t.TransformPoint(members[0]->center) - t.Position());
        body_place = Rigid(t.Position() + t.Rotation() * s.shift, t.Rotation());
    } else {
        s.compound = std::make_unique<btCompoundShape>();
        for (Collider* c : members)
            s.compound->addChildShape(body_place.inverse() * ColliderPlacement(*c), c->state->shape.get());
        shape = s.compound.get();
    }

    const float mass = b.is_kinematic ? 0.0f : std::max(b.mass, 0.001f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0 && !members.empty())
        shape->calculateLocalInertia(mass, inertia);
    s.motion = std::make_unique<btDefaultMotionState>(body_place);
    btRigidBody::btRigidBodyConstructionInfo info(mass, s.motion.get(), shape, inertia);
    info.m_linearDamping = b.linear_damping;
    info.m_angularDamping = b.angular_damping;
    info.m_friction = b.friction;
    s.body = std::make_unique<btRigidBody>(info);
    // Alone, its collider is what triggers and rays see of it.
    s.body->setUserPointer(members.size() == 1 ? members[0] : nullptr);
    s.body->setUserIndex(b.Owner().Layer());
    s.body->setUserIndex2(b.no_collide_group);
    if (b.is_kinematic) {
        s.body->setCollisionFlags(s.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        s.body->setActivationState(DISABLE_DEACTIVATION);
    }
    if (members.size() == 1)
        world.addRigidBody(s.body.get(), physics_group::kBody, physics_group::kBodyMask);
    else
        world.addRigidBody(s.body.get(), physics_group::kCompound, physics_group::kCompoundMask);
    CopyForTriggers(*s.body, s.trigger_proxy);
    s.body->setGravity(b.use_gravity ? world.getGravity() : btVector3(0, 0, 0));
    if (!b.is_kinematic) {
        s.body->setLinearVelocity(velocity);
        s.body->setAngularVelocity(spin);
    }
    s.written_position = t.Position();
    s.written_rotation = t.Rotation();
    s.write_pending = true;
}

void PhysicsWorld::Impl::Arrange()
{
    if (!dirty)
        return;
    dirty = false;
    std::vector<RigidBody*> owner(colliders.size());
    std::map<const RigidBody*, std::vector<Collider*>> members;
    for (size_t i = 0; i < colliders.size(); ++i) {
        owner[i] = BodyOf(*colliders[i]);
        if (owner[i] && !colliders[i]->is_trigger)
            members[owner[i]].push_back(colliders[i]);
    }
    for (size_t i = 0; i < colliders.size(); ++i)
        ArrangeCollider(*colliders[i], owner[i], owner[i] && members[owner[i]].size() == 1);
    // A shattered object brings hundreds of bodies in one spot. Added one by one,
    // each would be paired against the rest as it comes; the step pairs them all
    // at once instead.
    const auto arriving =
        std::count_if(bodies.begin(), bodies.end(), [](const RigidBody* b) { return !b->state->body; });
    if (arriving > kManyArriving)
        broadphase.m_deferedcollide = true; // until the step is over
    for (RigidBody* b : bodies)
        ArrangeBody(*b, members[b]);
    for (VehicleController* v : vehicles)
        ArrangeVehicle(*v);
    retired_shapes.clear();
}

// A collider's own Bullet object, put where its transform is now, unless that
// has not changed since it was last put there.
void PhysicsWorld::Impl::Place(Collider& c)
{
    ColliderState& s = *c.state;
    s.object->setUserIndex(c.Owner().Layer());
    const Transform& t = c.Owner().Transform();
    if (t.Version() == s.placed_version)
        return;
    s.placed_version = t.Version();
    const glm::vec3 scale = AbsScale(c);
    if (scale != s.scale) {
        s.scale = scale;
        ApplyScale(*s.shape, c, scale);
    }
    s.object->setWorldTransform(ColliderPlacement(c));
    world.updateSingleAabb(s.object.get());
    if (s.trigger_proxy)
        MoveTriggerCopy(*s.object, s.trigger_proxy);
}

void PhysicsWorld::Impl::PlaceScenery()
{
    if (Transform::WatchedChanges() == scenery_placed_at)
        return; // no scenery moved (nor changed layer) since it was last placed
    scenery_placed_at = Transform::WatchedChanges();
    for (Collider* c : colliders)
        if (!c->state->body)
            Place(*c);
}

void PhysicsWorld::Impl::PlaceBeforeStep()
{
    PlaceScenery();
    for (RigidBody* b : bodies) {
        BodyState& s = *b->state;
        const Transform& t = b->Owner().Transform();
        const glm::vec3 position = t.Position();
        const glm::quat rotation = t.Rotation();
        if (b->is_kinematic) {
            s.motion->setWorldTransform(Rigid(position + rotation * s.shift, rotation));
        } else if (position != s.written_position || rotation != s.written_rotation) {
            // Moved by code since the last step: put the body there.
            s.body->setWorldTransform(Rigid(position + rotation * s.shift, rotation));
            s.motion->setWorldTransform(s.body->getWorldTransform());
            s.body->activate(true);
            s.write_pending = true;
            s.written_position = position;
            s.written_rotation = rotation;
        }
    }
}

void PhysicsWorld::Impl::WriteBackBodies()
{
    for (RigidBody* b : bodies) {
        BodyState& s = *b->state;
        if (b->is_kinematic)
            continue;
        const btTransform& place = s.body->getWorldTransform();
        // A body at rest or asleep stays where it was written: writing it again
        // would move nothing but its transform's version, and so re-place every
        // collider riding on it.
        if (!s.write_pending && place == s.written_place)
            continue;
        s.write_pending = false;
        s.written_place = place;
        Transform& t = b->Owner().Transform();
        const glm::quat rotation = FromBullet(place.getRotation());
        t.SetPosition(FromBullet(place.getOrigin()) - rotation * s.shift);
        t.SetRotation(rotation);
        s.written_position = t.Position();
        s.written_rotation = t.Rotation();
    }
}

// What rides on bodies follows them; the overlap queries then need every
// bound as it is after the step (Bullet refreshes bodies' only before one).
void PhysicsWorld::Impl::FollowBodies()
{
    for (Collider* c : colliders)
        if (c->state->body && c->state->object)
            Place(*c);
    world.updateAabbs(); // the bodies awake; the rest is asleep and placed as it moves
    MoveBodiesTriggerCopies();
}

void PhysicsWorld::Enlist(Collider& c)
{
    c.state->order = impl->next_order++;
    impl->colliders.push_back(&c);
    impl->dirty = true;
}

void PhysicsWorld::Dismiss(Collider& c)
{
    // Gone without an exit: the triggers it was in forget it.
    const Handle<Collider> leaving = c;
    for (Collider* other : impl->colliders)
        std::erase(other->state->inside, leaving);
    impl->RemoveObject(*c.state);
    c.state->body = nullptr;
    std::erase(impl->colliders, &c);
    impl->dirty = true; // its body's shape changes
}

void PhysicsWorld::Reshape(Collider& c)
{
    ColliderState& s = *c.state;
    if (!s.shape)
        return; // made when it is first arranged
    impl->RemoveObject(s);
    if (s.body)
        s.body->state->colliders.clear(); // made again round the new shape
    impl->retired_shapes.push_back(std::move(s.shape));
    impl->dirty = true;
}

void PhysicsWorld::Enlist(RigidBody& b)
{
    impl->bodies.push_back(&b);
    impl->dirty = true;
}

void PhysicsWorld::Dismiss(RigidBody& b)
{
    for (VehicleController* v : impl->vehicles)
        if (v->state->chassis == b.state->body.get())
            impl->RemoveVehicle(*v->state);
    impl->RemoveBody(*b.state);
    std::erase(impl->bodies, &b);
    for (Collider* c : impl->colliders)
        if (c->state->body == &b) {
            impl->RemoveObject(*c->state); // re-made as scenery or for another body
            c->state->body = nullptr;
        }
    impl->dirty = true;
}
