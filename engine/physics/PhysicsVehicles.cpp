// Vehicles: a raycast vehicle on its rigid body, driven each step by its
// controller's inputs (engine force, steering, brakes, engine braking).
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace {

// The wheels' rays: the ground and other bodies, not the vehicle itself.
struct WheelRaycaster final : btVehicleRaycaster
{
    WheelRaycaster(btBroadphaseInterface& broadphase, btRigidBody& chassis)
        : broadphase(broadphase), chassis(chassis)
    {
    }
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override
    {
        SolidRay ray(from, to, &chassis);
        ray.filter = physics_group::kWheelMask;
        RayTest(broadphase, from, to, ray);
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
    btBroadphaseInterface& broadphase;
    btRigidBody& chassis;
};

} // namespace

void PhysicsWorld::Impl::RemoveVehicle(VehicleState& s)
{
    if (s.vehicle)
        world.removeVehicle(s.vehicle.get());
    s.vehicle.reset();
    s.raycaster.reset();
    s.chassis = nullptr;
}

void PhysicsWorld::Impl::ArrangeVehicle(VehicleController& v)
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
    s.raycaster = std::make_unique<WheelRaycaster>(broadphase, *chassis);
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

void PhysicsWorld::Impl::DriveVehicles(float seconds)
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
        const float wanted = std::clamp(v->steer, -1.0f, 1.0f) * v->LockAt(std::abs(speed));
        const float lag = v->steer_lag * std::min(std::abs(speed) / std::max(v->top_speed, 1.0f), 1.0f);
        v->wheel_angle += (wanted - v->wheel_angle) * (lag > 0 ? 1 - std::exp(-seconds / lag) : 1.0f);
        const float steer = glm::radians(v->wheel_angle);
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

void PhysicsWorld::Impl::MeasureKnocks()
{
    if (vehicles.empty())
        return;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        float impulse = 0;
        for (int p = 0; p < manifold.getNumContacts(); ++p)
            impulse += manifold.getContactPoint(p).getAppliedImpulse();
        if (impulse <= 0)
            continue;
        for (VehicleController* v : vehicles) {
            const btRigidBody* chassis = v->state->chassis;
            if (chassis && (manifold.getBody0() == chassis || manifold.getBody1() == chassis))
                v->knock = std::max(v->knock, impulse * static_cast<float>(chassis->getInvMass()));
        }
    }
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
