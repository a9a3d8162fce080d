#pragma once
#include "engine/core/Handle.h"

#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <optional>

class Collider;
class Engine;
class RigidBody;
class VehicleController;

// What a ray or a swept sphere hit. The collider by handle: a caller may keep the
// hit past the frame in which its object is destroyed.
struct RaycastHit
{
    Handle<Collider> collider;
    glm::vec3 point;
    glm::vec3 normal;
    float distance;
};

// The physics of the run, on Bullet: every enabled collider and rigid body of the
// live scene, stepped at the engine's fixed rate (never while paused). After each
// step, triggers report what entered and left them to the components of both
// objects, once each, in the order the colliders were enabled.
//
// Triggers follow the rule game scenes are built for: a trigger and a collider
// meet only when at least one of them belongs to a rigid body, so scenery never
// "enters" a static trigger. A collider that is disabled or destroyed leaves its
// triggers without an exit. Ray and sphere casts see solid colliders only, never
// triggers, and skip objects on kIgnoreRaycastLayer.
//
// One world at a time; the physics components find it through Find().
class PhysicsWorld
{
public:
    static constexpr int kIgnoreRaycastLayer = 2;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Find();
    // Its share of the state hash: every body's velocities; once a process.
    static void Register();

    // One fixed step; the engine calls it.
    void Step(float seconds);
    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                      float max_distance = std::numeric_limits<float>::infinity());
    // A ball of `radius` swept from `origin`; the hit's distance is how far its
    // centre got. Sees what rays see, or with `static_only` scenery alone.
    std::optional<RaycastHit> SphereCast(glm::vec3 origin, glm::vec3 direction, float radius,
                                         float max_distance, bool static_only = false);
    size_t ColliderCount() const;

private:
    friend class Collider;
    friend class RigidBody;
    friend class VehicleController;
    struct Impl;

    void Enlist(Collider& collider);
    void Dismiss(Collider& collider);
    void Reshape(Collider& collider);
    void Enlist(RigidBody& body);
    void Dismiss(RigidBody& body);
    void Enlist(VehicleController& vehicle);
    void Dismiss(VehicleController& vehicle);

    Engine& engine;
    int fixed_step;
    std::unique_ptr<Impl> impl;
};

// Ray and sphere casts as game code spells them; nothing hit when no world is running.
class Physics
{
public:
    static std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                             float max_distance = std::numeric_limits<float>::infinity());
    static std::optional<RaycastHit> SphereCast(glm::vec3 origin, glm::vec3 direction, float radius,
                                                float max_distance, bool static_only = false);
};
