#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/io/StateHash.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehicleController.h"

// A fixed step, in order:
//   1. re-arrange what changed (colliders joining or leaving bodies, new bodies)
//   2. scenery, triggers and kinematic bodies take their objects' placement
//      (colliders only when their transform changed: they sleep, so Bullet
//      leaves their bounds alone); a dynamic body whose object was moved by code
//      is put where it was moved
//   3. vehicles apply their inputs; Bullet steps
//   4. dynamic bodies that moved write their placement back to their objects
//   5. the colliders that ride on bodies follow, and the bounds of what is awake
//      are refreshed
//   6. the triggers' broadphase, which holds a copy of the bounds of what
//      moved, gives each trigger the pairs it overlaps; each is confirmed with
//      a contact test and compared with the last step, and the enters and exits
//      go to both objects' components. A trigger that overlaps nothing and had
//      nothing inside costs nothing.
// Triggers and detectors stay out of Bullet's own pairing (no mask): they push
// nothing, and the pairs Bullet steps, and so the bodies' motion, are the same
// with or without them.
//
// Bullet's own objects never outlive the world; the components only hold our
// state, which the world clears when it goes first.

namespace {

PhysicsWorld* current = nullptr;

} // namespace

PhysicsWorld::Impl::Impl()
{
    world.getPairCache()->setOverlapFilterCallback(&piece_filter);
    trigger_broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&trigger_pair_filter);
    // A box that moves is padded ahead by half its size, so a car going its way
    // looks for new pairs every few steps, not every step.
    trigger_broadphase.setVelocityPrediction(0.5f);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Only what is awake has its bounds refreshed in a step: colliders' own
    // objects sleep and are refreshed when they move.
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl()
{
    for (VehicleController* v : vehicles) // before the bodies they ride on
        RemoveVehicle(*v->state);
    for (Collider* c : colliders)
        RemoveObject(*c->state);
    for (RigidBody* b : bodies)
        RemoveBody(*b->state);
}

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

PhysicsWorld* PhysicsWorld::Find()
{
    return current;
}

void PhysicsWorld::Register()
{
    StateHash::AddPart("physics", [](StateHash::Hasher& h) {
        if (!current)
            return;
        for (const RigidBody* body : current->impl->bodies) {
            h.Add(body->Velocity());
            h.Add(body->AngularVelocity());
        }
    });
}

size_t PhysicsWorld::ColliderCount() const
{
    return impl->colliders.size();
}

void PhysicsWorld::Step(float seconds)
{
    Impl& w = *impl;
    w.Arrange();
    w.PlaceBeforeStep();
    w.DriveVehicles(seconds);
    w.world.stepSimulation(seconds, 0);
    w.MeasureKnocks();
    w.broadphase.m_deferedcollide = false; // the arrivals are paired now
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
