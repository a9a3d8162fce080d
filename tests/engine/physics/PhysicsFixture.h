#pragma once
#include "engine/core/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/VehicleController.h"
#include "engine/reflect/Binder.h"
#include "tests/support/TestScene.h"

#include <string>
#include <vector>

// Counts the trigger hooks its object gets, by the other collider's object name.
class TriggerLog final : public Component
{
public:
    std::vector<std::string> events;
    // Optional. It runs after the event is recorded, so a callback that destroys or deactivates
    // objects does not lose the entry.
    std::function<void(TriggerLog&, Collider&)> on_enter;

protected:
    void OnTriggerEnter(Collider& other) override
    {
        events.push_back("enter " + other.Owner().Name());
        if (on_enter)
            on_enter(*this, other);
    }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.Owner().Name()); }
};

struct PhysicsFixture
{
    TestScene t;
    PhysicsWorld world{t.engine}; // goes before the engine, as in the game

    GameObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger = false)
    {
        GameObject& o = t.Object(name);
        o.Transform().SetPosition(position);
        BoxCollider& box = o.AddComponent<BoxCollider>();
        box.size = size;
        box.is_trigger = trigger; // the world builds the shape at its next step
        return o;
    }

    RigidBody& Body(GameObject& o, float mass = 1, bool gravity = true, bool kinematic = false)
    {
        // Lives until the function returns, so the body's hooks wait until mass, gravity and the
        // kinematic flag are set.
        Engine::HookHold hold;
        RigidBody& b = o.AddComponent<RigidBody>();
        b.mass = mass;
        b.use_gravity = gravity;
        b.is_kinematic = kinematic;
        return b;
    }

    // A truck on its wheels, as the level's prefab has it: its body's underside
    // 0.4 m below its origin, about 0.3 m above the road.
    VehicleController& Truck(glm::vec3 position)
    {
        GameObject& truck = t.Object("Truck");
        truck.Transform().SetPosition(position);
        Engine::HookHold hold;
        BoxCollider& body = truck.AddComponent<BoxCollider>();
        body.size = {2.2f, 1.8f, 5.2f};
        body.center = {0, 0.5f, 0};
        RigidBody& rigid = truck.AddComponent<RigidBody>();
        rigid.mass = 3000;
        return truck.AddComponent<VehicleController>();
    }

    void Steps(int count)
    {
        // Each frame lasts exactly one fixed time step, so a count of frames is a count of physics
        // steps.
        for (int i = 0; i < count; ++i)
            t.Step(Time::FixedDeltaTime());
    }
};
