// The engine's physics step of the level scene beside Bullet stepping a world
// built straight from the same scene: its colliders as static objects (triggers
// as objects that push nothing), its rigid bodies with their colliders as
// compounds, and its vehicles on Bullet's raycast vehicle with the same tuning.
// Goal: the engine step at most 1.5 times Bullet's own. Both step the level as
// it stands, the truck idling, with no game code between steps; the two cases
// run in turn, step by step, in one run, and the ratio is reported.
#include "app/Session.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/VehicleController.h"

#include "bench/LevelOptions.h"
#include "bench/StepTimes.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <map>
#include <memory>

namespace {

btVector3 Bt(glm::vec3 v)
{
    return {v.x, v.y, v.z};
}

btTransform Place(const Transform& t, glm::vec3 offset = glm::vec3(0))
{
    // A btTransform here carries only rotation and position, so the object's scale has to go into
    // the shape instead, which Shape does. The offset is in the object's own space, and
    // TransformPoint takes it to the world.
    const glm::quat q = t.Rotation();
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(t.TransformPoint(offset)));
}

// Plain Bullet, as a program with no engine around it would set it up.
struct RawWorld
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Keeps pointers to the four members above, so it must stay declared after them: members are
    // destroyed in reverse order.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Bullet holds plain pointers to whatever it is given; these vectors are the owners. They may
    // grow freely, since that moves the unique_ptrs and not the things they point to. Being
    // declared after the world they are destroyed before it, which is why the destructor empties
    // the world first.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btMotionState>> motions;
    std::vector<std::unique_ptr<btVehicleRaycaster>> raycasters;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    size_t statics = 0, triggers = 0, bodies = 0;

    // Builds the Bullet shape for one collider without its centre offset, which Place handles. The
    // shape stays owned by `shapes`, and the pointer returned is good for as long as this RawWorld
    // lives.
    btCollisionShape* Shape(const Collider& c)
    {
        // A mirrored object has a negative scale; only its size matters to the shape.
        const glm::vec3 scale = glm::abs(c.Owner().Transform().LossyScale());
        std::unique_ptr<btCollisionShape> shape;
        if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
            // Bullet takes half extents: a size of 3 becomes 1.5 each way from the centre.
            shape = std::make_unique<btBoxShape>(Bt(glm::abs(box->size) * 0.5f));
        } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
            shape = std::make_unique<btSphereShape>(std::abs(sphere->radius));
        } else {
            // Whatever is neither a box nor a sphere is taken for a MeshCollider by an unchecked
            // cast, so a further collider type needs its own branch above this one.
            auto hull = std::make_unique<btConvexHullShape>();
            for (glm::vec3 p : static_cast<const MeshCollider&>(c).points)
                hull->addPoint(Bt(p), false);
            // The points were added with their bounds update turned off, so the bounds are worked
            // out once here for the whole hull.
            hull->recalcLocalAabb();
            shape = std::move(hull);
        }
        shape->setLocalScaling(Bt(scale));
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    }

    explicit RawWorld(Scene& scene)
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Colliders under a body are only gathered in the walk, because a compound needs all its
        // children before its inertia can be worked out. Everything else enters the world during
        // the walk itself.
        std::map<const RigidBody*, std::vector<const Collider*>> members;
        scene.ForEachObject([&](GameObject& o) {
            if (!o.ActiveInHierarchy())
                return;
            for (const Collider* c : o.GetComponents<Collider>()) {
                if (!c->Enabled())
                    continue;
                const RigidBody* body = o.GetComponentInParent<RigidBody>();
                // A trigger becomes an object of its own even under a body, so it adds neither
                // shape nor inertia to the compound. A solid collider whose body is disabled falls
                // through too, and counts as static.
                if (body && body->Enabled() && !c->is_trigger) {
                    members[body].push_back(c);
                    continue;
                }
                auto object = std::make_unique<btCollisionObject>();
                object->setCollisionShape(Shape(*c));
                object->setWorldTransform(Place(o.Transform(), c->center));
                if (c->is_trigger) {
                    object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                              btCollisionObject::CF_KINEMATIC_OBJECT);
                    ++triggers;
                } else {
                    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                    ++statics;
                }
                world.addCollisionObject(object.get());
                objects.push_back(std::move(object));
            }
        });
        for (const auto& [body, colliders] : members) {
            const Transform& t = body->Owner().Transform();
            const btTransform place = Place(t);
            auto compound = std::make_unique<btCompoundShape>();
            // A child's place is relative to the body, hence the inverse. With the body at (10, 0,
            // 0) and a collider centred at (10, 0.9, 0), neither rotated, the child sits at (0,
            // 0.9, 0).
            for (const Collider* c : colliders)
                compound->addChildShape(place.inverse() * Place(c->Owner().Transform(), c->center),
                                        Shape(*c));
            // Bullet takes mass 0 to mean a body that forces do not move; its inertia then stays
            // zero.
            const float mass = body->is_kinematic ? 0 : body->mass;
            btVector3 inertia(0, 0, 0);
            if (mass > 0)
                compound->calculateLocalInertia(mass, inertia);
            motions.push_back(std::make_unique<btDefaultMotionState>(place));
            btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), compound.get(),
                                                          inertia);
            info.m_friction = body->friction;
            info.m_linearDamping = body->linear_damping;
            info.m_angularDamping = body->angular_damping;
            auto rigid = std::make_unique<btRigidBody>(info);
            // The body already points to this compound; the move hands over ownership and leaves
            // the address as it was.
            shapes.push_back(std::move(compound));
            if (body->is_kinematic) {
                rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                // Bullet asks for this on kinematic bodies, which would otherwise be put to sleep
                // and have their movement ignored.
                rigid->setActivationState(DISABLE_DEACTIVATION);
            }
            world.addRigidBody(rigid.get());
            if (const VehicleController* v = body->Owner().GetComponent<VehicleController>();
                v && v->Enabled())
                AddVehicle(*v, *rigid);
            objects.push_back(std::move(rigid));
            ++bodies;
        }
    }

    void AddVehicle(const VehicleController& v, btRigidBody& chassis)
    {
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = v.suspension_stiffness;
        tuning.m_suspensionDamping = v.suspension_damping;
        tuning.m_suspensionCompression = v.suspension_damping * 0.8f;
        tuning.m_frictionSlip = v.friction_slip;
        // Bullet wants centimetres: a rest length of 0.3 gives 30, so a wheel can travel its whole
        // rest length.
        tuning.m_maxSuspensionTravelCm = v.suspension_rest * 100;
        // Ten times the chassis's weight, the mass being read back as its inverse: 3000 kg gives
        // about 294,300 N.
        tuning.m_maxSuspensionForce = 10 * 9.81f / chassis.getInvMass();
        // A truck standing still would otherwise fall asleep and drop out of the work being timed.
        chassis.setActivationState(DISABLE_DEACTIVATION);
        raycasters.push_back(std::make_unique<btDefaultVehicleRaycaster>(&world));
        vehicles.push_back(std::make_unique<btRaycastVehicle>(tuning, &chassis, raycasters.back().get()));
        btRaycastVehicle& vehicle = *vehicles.back();
        // Axis numbers for right, up and forward: x, y and z.
        vehicle.setCoordinateSystem(0, 1, 2);
        const float x = v.track_width / 2, z = v.wheel_base / 2;
        for (int i = 0; i < 4; ++i) {
            // Even wheels are at +x and odd ones at -x; the first two are in front and are flagged
            // so by the last argument. With a track of 2 and a base of 3, wheel 0 is at x = 1, z =
            // 1.5 and wheel 3 at x = -1, z = -1.5.
            const btVector3 at((i % 2 ? -x : x), v.wheel_height, i < 2 ? z : -z);
            vehicle
                .addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), v.suspension_rest, v.wheel_radius,
                          tuning, i < 2)
                .m_rollInfluence = v.roll_influence;
        }
        world.addVehicle(&vehicle);
    }

    ~RawWorld()
    {
        // Vehicles go first, as they act on a chassis that is among the objects. Nothing may be
        // left in the world, whose own destructor still visits the objects it holds.
        for (auto& v : vehicles)
            world.removeVehicle(v.get());
        for (auto& o : objects) {
            if (auto* rigid = btRigidBody::upcast(o.get()))
                world.removeRigidBody(rigid);
            else
                world.removeCollisionObject(o.get());
        }
    }
};

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void PhysicsStepAgainstBullet(benchmark::State& state)
{
    LogCapture quiet;
    const Options options = LevelOptions("roadcrew-bench-physics");
    Session session(options);
    session.Begin(options);
    for (int i = 0; i < 120; ++i) // started, and settled on its wheels
        session.Frame();
    PhysicsWorld& engine = *PhysicsWorld::Find();
    // Built only after the session has settled, so it copies the poses the engine's own steps
    // start from. It copies them once: from here on the two worlds move apart freely.
    RawWorld raw(session.GetEngine().Scene());
    constexpr float kStep = 1.0f / 60;
    for (int i = 0; i < 120; ++i) // the raw world settles too
        raw.world.stepSimulation(kStep, 0);
    std::vector<double> engine_ms, raw_ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine.Step(kStep);
        // One reading ends the engine's step and starts Bullet's.
        auto middle = std::chrono::steady_clock::now();
        raw.world.stepSimulation(kStep, 0);
        auto end = std::chrono::steady_clock::now();
        engine_ms.push_back(Seconds(middle - start) * 1000);
        raw_ms.push_back(Seconds(end - middle) * 1000);
    }
    const auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double x : v)
            sum += x;
        return sum / static_cast<double>(v.size());
    };
    state.counters["engine_ms"] = mean(engine_ms);
    state.counters["bullet_ms"] = mean(raw_ms);
    // The ratio of the two means, not the mean of each step's ratio, so a single odd step weighs
    // little: 0.3 ms against 0.2 ms gives 1.5.
    state.counters["ratio"] = mean(engine_ms) / mean(raw_ms);
    state.counters["statics"] = static_cast<double>(raw.statics);
    state.counters["triggers"] = static_cast<double>(raw.triggers);
    state.counters["bodies"] = static_cast<double>(raw.bodies);
}
BENCHMARK(PhysicsStepAgainstBullet)->Iterations(3000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
