#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletState.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/VehicleController.h"

#include <algorithm>
#include <map>

// A fixed step, in order:
//   1. re-arrange what changed (colliders joining or leaving bodies, new bodies)
//   2. scenery, triggers and kinematic bodies take their objects' placement;
//      a dynamic body whose object was moved by code is put where it was moved
//   3. vehicles apply their inputs; Bullet steps
//   4. dynamic bodies write their placement back to their objects
//   5. the colliders that ride on bodies follow, and every bound is refreshed
//   6. each trigger asks the broadphase what its box overlaps, confirms each
//      with a contact test, compares with the last step, and the enters and
//      exits go to both objects' components
// Triggers and detectors stay out of Bullet's own pairing (no mask): they push
// nothing, and querying 50 triggers costs far less than pairing everything twice.
//
// Bullet's own objects never outlive the world; the components only hold our
// state, which the world clears when it goes first.

namespace {

PhysicsWorld* current = nullptr;

btVector3 ToBullet(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBullet(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::quat FromBullet(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

btTransform Rigid(glm::vec3 position, glm::quat rotation) { return btTransform(ToBullet(rotation), ToBullet(position)); }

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

// Bodies of one shattered object never collide with each other.
struct PieceFilter final : btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override
    {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        return oa->getUserIndex2() == 0 || oa->getUserIndex2() != ob->getUserIndex2();
    }
};

// What a ray or a sweep may hit: something in the `filter` groups, not on the
// ignore layer, and not `skip_body`.
bool Sees(const btBroadphaseProxy* proxy, int filter, const btCollisionObject* skip_body)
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

// The wheels' rays: the ground and other bodies, not the vehicle itself.
struct WheelRaycaster final : btVehicleRaycaster
{
    WheelRaycaster(btDynamicsWorld& world, btRigidBody& chassis) : world(world), chassis(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override
    {
        SolidRay ray(from, to, &chassis);
        ray.filter = physics_group::kWheelMask;
        world.rayTest(from, to, ray);
        if (!ray.hasHit())
            return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        // The vehicle pushes against what it stands on only if that is a body;
        // scenery answers through Bullet's fixed body.
        btRigidBody* body = const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject));
        return body ? body : &btTypedConstraint::getFixedBody();
    }
    btDynamicsWorld& world;
    btRigidBody& chassis;
};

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

struct PhysicsWorld::Impl
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    PieceFilter piece_filter;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<Collider*> colliders; // in enlist order
    std::vector<RigidBody*> bodies;
    std::vector<VehicleController*> vehicles;
    uint64_t next_order = 1;
    bool dirty = false;

    Impl()
    {
        world.getPairCache()->setOverlapFilterCallback(&piece_filter);
        world.setGravity(btVector3(0, -9.81f, 0));
    }

    ~Impl()
    {
        for (VehicleController* v : vehicles) // before the bodies they ride on
            RemoveVehicle(*v->state);
        for (Collider* c : colliders)
            RemoveObject(*c->state);
        for (RigidBody* b : bodies)
            RemoveBody(*b->state);
    }

    void RemoveObject(ColliderState& s)
    {
        if (s.object)
            world.removeCollisionObject(s.object.get());
        s.object.reset();
        s.inside.clear();
        s.arranged = false;
    }

    void RemoveBody(BodyState& s)
    {
        if (s.body)
            world.removeRigidBody(s.body.get());
        s.body.reset();
        s.motion.reset();
        s.compound.reset();
        s.colliders.clear();
    }

    void RemoveVehicle(VehicleState& s)
    {
        if (s.vehicle)
            world.removeVehicle(s.vehicle.get());
        s.vehicle.reset();
        s.raycaster.reset();
        s.chassis = nullptr;
    }

    static RigidBody* BodyOf(const Collider& c)
    {
        for (const GameObject* o = &c.Owner(); o; o = o->Parent())
            for (RigidBody* b : o->GetComponents<RigidBody>())
                if (b->IsActiveAndEnabled())
                    return b;
        return nullptr;
    }

    // Gives the collider the Bullet object its place calls for; `alone` when it
    // is its body's only solid collider, which the body itself then stands for.
    void ArrangeCollider(Collider& c, RigidBody* body, bool alone)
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

        int group, mask = 0;
        s.object = std::make_unique<btCollisionObject>();
        if (c.is_trigger || body) {
            s.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                        btCollisionObject::CF_KINEMATIC_OBJECT);
            group = c.is_trigger ? (body ? physics_group::kBodySensor : physics_group::kSensor) : physics_group::kDetector;
        } else {
            s.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            group = physics_group::kStatic;
            mask = physics_group::kStaticMask;
        }
        s.object->setCollisionShape(s.shape.get());
        s.object->setUserPointer(&c);
        s.object->setUserIndex(c.Owner().Layer());
        s.object->setUserIndex2(body ? body->no_collide_group : 0);
        s.object->setActivationState(DISABLE_DEACTIVATION);
        s.object->setWorldTransform(ColliderPlacement(c));
        world.addCollisionObject(s.object.get(), group, mask);
    }

    void ArrangeBody(RigidBody& b, const std::vector<Collider*>& members)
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
        const btTransform body_place = Rigid(t.Position(), t.Rotation());
        btCollisionShape* shape;
        if (members.size() == 1 && &members[0]->Owner() == &b.Owner() && members[0]->center == glm::vec3(0)) {
            shape = members[0]->state->shape.get(); // one centred collider: no compound needed (shatter pieces)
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
        s.body->setGravity(b.use_gravity ? world.getGravity() : btVector3(0, 0, 0));
        if (!b.is_kinematic) {
            s.body->setLinearVelocity(velocity);
            s.body->setAngularVelocity(spin);
        }
        s.written_position = t.Position();
        s.written_rotation = t.Rotation();
    }

    void ArrangeVehicle(VehicleController& v)
    {
        VehicleState& s = *v.state;
        RigidBody* body = v.Owner().GetComponent<RigidBody>();
        btRigidBody* chassis = body && body->IsActiveAndEnabled() ? body->state->body.get() : nullptr;
        if (s.chassis == chassis && (s.vehicle || !chassis))
            return;
        RemoveVehicle(s);
        if (!chassis)
            return;
        s.chassis = chassis;
        chassis->setActivationState(DISABLE_DEACTIVATION);
        s.tuning.m_suspensionStiffness = v.suspension_stiffness;
        s.tuning.m_suspensionDamping = v.suspension_damping;
        s.tuning.m_suspensionCompression = v.suspension_damping * 0.8f;
        s.tuning.m_frictionSlip = v.friction_slip;
        s.tuning.m_maxSuspensionTravelCm = v.suspension_rest * 100;
        // Bullet caps each wheel at 6,000 N by default: too little for a truck.
        s.tuning.m_maxSuspensionForce = 10 * 9.81f / chassis->getInvMass();
        s.raycaster = std::make_unique<WheelRaycaster>(world, *chassis);
        s.vehicle = std::make_unique<btRaycastVehicle>(s.tuning, chassis, s.raycaster.get());
        s.vehicle->setCoordinateSystem(0, 1, 2);
        const float x = v.track_width / 2, z = v.wheel_base / 2;
        const btVector3 down(0, -1, 0), axle(-1, 0, 0);
        for (int i = 0; i < 4; ++i) {
            const bool front = i < 2;
            const btVector3 at((i % 2 ? -x : x), v.wheel_height, front ? z : -z);
            btWheelInfo& wheel =
                s.vehicle->addWheel(at, down, axle, v.suspension_rest, v.wheel_radius, s.tuning, front);
            wheel.m_rollInfluence = v.roll_influence;
        }
        world.addVehicle(s.vehicle.get());
    }

    void Arrange()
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
        for (RigidBody* b : bodies)
            ArrangeBody(*b, members[b]);
        for (VehicleController* v : vehicles)
            ArrangeVehicle(*v);
    }

    void PlaceBeforeStep()
    {
        for (Collider* c : colliders) {
            ColliderState& s = *c->state;
            if (s.body)
                continue;
            const glm::vec3 scale = AbsScale(*c);
            if (scale != s.scale) {
                s.scale = scale;
                ApplyScale(*s.shape, *c, scale);
            }
            s.object->setWorldTransform(ColliderPlacement(*c));
            s.object->setUserIndex(c->Owner().Layer());
        }
        for (RigidBody* b : bodies) {
            BodyState& s = *b->state;
            const Transform& t = b->Owner().Transform();
            const glm::vec3 position = t.Position();
            const glm::quat rotation = t.Rotation();
            if (b->is_kinematic) {
                s.motion->setWorldTransform(Rigid(position, rotation));
            } else if (position != s.written_position || rotation != s.written_rotation) {
                // Moved by code since the last step: put the body there.
                s.body->setWorldTransform(Rigid(position, rotation));
                s.motion->setWorldTransform(s.body->getWorldTransform());
                s.body->activate(true);
                s.written_position = position;
                s.written_rotation = rotation;
            }
        }
    }

    void DriveVehicles(float seconds)
    {
        for (VehicleController* v : vehicles) {
            VehicleState& s = *v->state;
            if (!s.vehicle)
                continue;
            const float speed = s.vehicle->getCurrentSpeedKmHour();
            const float throttle = std::clamp(v->throttle, -1.0f, 1.0f);
            const float limit = throttle >= 0 ? v->top_speed : v->reverse_top_speed;
            const float along = throttle >= 0 ? speed : -speed; // speed in the way the throttle pushes
            // Full pull up to near the limit, then a governor fades it out.
            constexpr float kGovernorBand = 5; // km/h
            const float fade = std::clamp((limit - along) / kGovernorBand, 0.0f, 1.0f);
            const float drive = throttle * v->motor_force * fade / 4;
            const float steer = glm::radians(std::clamp(v->steer, -1.0f, 1.0f) * v->max_steer_angle);
            for (int i = 0; i < 4; ++i) {
                s.vehicle->applyEngineForce(drive, i);
                s.vehicle->setSteeringValue(i < 2 ? steer : 0, i);
                s.vehicle->setBrake(0, i);
            }
            // Braking, drag and rolling resistance act against the motion, and
            // never more than it takes to stop within this step.
            btRigidBody& chassis = *s.chassis;
            const btVector3 velocity = chassis.getLinearVelocity();
            const float metres = velocity.length();
            if (metres > 1e-4f) {
                const float braking = std::clamp(v->brake, 0.0f, 1.0f) * v->brake_force +
                                      std::clamp(v->handbrake, 0.0f, 1.0f) * v->handbrake_force;
                // Off both pedals the engine holds it back, as a truck's does.
                const bool coasting = std::abs(throttle) < 0.01f && braking == 0;
                const float engine = coasting ? v->engine_braking / chassis.getInvMass() : 0;
                const float resist =
                    braking + engine + v->rolling_resistance * metres + v->air_drag * metres * metres;
                const float stopping = metres / (chassis.getInvMass() * seconds);
                chassis.applyCentralForce(-velocity / metres * std::min(resist, stopping));
            }
            if (v->handbrake > 0.5f || (v->brake > 0.5f && std::abs(speed) < 1))
                for (int i = 2; i < 4; ++i)
                    s.vehicle->setBrake(50, i); // holds it still once stopped
        }
    }

    void WriteBackBodies()
    {
        for (RigidBody* b : bodies) {
            BodyState& s = *b->state;
            if (b->is_kinematic)
                continue;
            const btTransform& place = s.body->getWorldTransform();
            Transform& t = b->Owner().Transform();
            t.SetPosition(FromBullet(place.getOrigin()));
            t.SetRotation(FromBullet(place.getRotation()));
            s.written_position = t.Position();
            s.written_rotation = t.Rotation();
        }
    }

    // What rides on bodies follows them; the overlap queries then need every
    // bound as it is after the step (Bullet refreshes bodies' only before one).
    void FollowBodies()
    {
        for (Collider* c : colliders) {
            ColliderState& s = *c->state;
            if (s.body && s.object) {
                s.object->setWorldTransform(ColliderPlacement(*c));
                s.object->setUserIndex(c->Owner().Layer());
            }
        }
        world.updateAabbs();
    }

    struct Event
    {
        Handle<Collider> trigger;
        Handle<Collider> other;
        bool enter;
    };

    static int GroupOf(const Collider& trigger)
    {
        return trigger.state->body ? physics_group::kBodySensor : physics_group::kSensor;
    }
    static int QueryOf(const Collider& trigger)
    {
        return trigger.state->body ? physics_group::kBodySensorQuery : physics_group::kSensorQuery;
    }

    // The colliders touching `trigger` now, by enlist order.
    std::vector<Collider*> Touching(Collider& trigger)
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
            if (found->is_trigger && found->state->order < trigger.state->order && (QueryOf(*found) & GroupOf(trigger)))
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

    std::vector<Event> CompareOverlaps()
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
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine(engine), impl(std::make_unique<Impl>())
{
    if (current)
        throw EngineError("a physics world is already running");
    current = this;
    fixed_step = engine.AddFixedStep([this](float seconds) { Step(seconds); });
}

PhysicsWorld::~PhysicsWorld()
{
    engine.RemoveFixedStep(fixed_step);
    impl.reset();
    current = nullptr;
}

PhysicsWorld* PhysicsWorld::Find() { return current; }

size_t PhysicsWorld::ColliderCount() const { return impl->colliders.size(); }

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

void PhysicsWorld::Enlist(VehicleController& v)
{
    impl->vehicles.push_back(&v);
    impl->dirty = true;
}

void PhysicsWorld::Dismiss(VehicleController& v)
{
    impl->RemoveVehicle(*v.state);
    std::erase(impl->vehicles, &v);
}

void PhysicsWorld::Step(float seconds)
{
    Impl& w = *impl;
    w.Arrange();
    w.PlaceBeforeStep();
    w.DriveVehicles(seconds);
    w.world.stepSimulation(seconds, 0);
    w.WriteBackBodies();
    w.FollowBodies();
    const std::vector<Impl::Event> events = w.CompareOverlaps();

    // We are out of Bullet's step: hooks may now enable, disable and destroy.
    for (const Impl::Event& e : events) {
        for (const auto& [self, other] : {std::pair(e.trigger, e.other), std::pair(e.other, e.trigger)}) {
            Collider* me = self.Get();
            Collider* them = other.Get();
            if (!me || !them || !me->Owner().ActiveInHierarchy())
                continue;
            std::vector<Handle<Component>> listeners;
            for (size_t i = 0; i < me->Owner().ComponentCount(); ++i)
                listeners.emplace_back(&me->Owner().ComponentAt(i));
            for (const Handle<Component>& h : listeners) {
                Component* listener = h.Get();
                Collider* still = other.Get();
                if (!listener || !still || !listener->Owner().ActiveInHierarchy())
                    continue;
                engine.SendTrigger(*listener, *still, e.enter);
            }
        }
    }
}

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
    return RaycastHit{collider, FromBullet(ray.m_hitPointWorld), FromBullet(ray.m_hitNormalWorld.normalized()),
                      ray.m_closestHitFraction * reach};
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
    return RaycastHit{collider, FromBullet(sweep.m_hitPointWorld), FromBullet(sweep.m_hitNormalWorld.normalized()),
                      sweep.m_closestHitFraction * reach};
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
