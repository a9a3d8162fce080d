#pragma once
// Bullet-side bookkeeping of the physics components; only engine/physics sees it.
#include "engine/core/Handle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

class Collider;
class RigidBody;

// Collision groups. Bullet's own pipeline pairs scenery and bodies by these
// masks; triggers and detectors join it with no mask at all (they push nothing)
// and are matched by the world's own overlap queries with the query masks.
namespace physics_group {
constexpr int kStatic = 1 << 0;     // scenery: colliders with no rigid body
constexpr int kBody = 1 << 1;       // a body of one solid collider: seen by triggers and rays as it
constexpr int kCompound = 1 << 2;   // a body of several: triggers and rays see its detectors instead
constexpr int kDetector = 1 << 3;   // one solid collider of a compound body
constexpr int kSensor = 1 << 4;     // a trigger with no rigid body
constexpr int kBodySensor = 1 << 5; // a trigger on a rigid body
constexpr int kStaticMask = kBody | kCompound;
constexpr int kBodyMask = kStatic | kBody | kCompound;
constexpr int kCompoundMask = kBodyMask;
// What a trigger meets: at least one side must belong to a body.
constexpr int kSensorQuery = kBody | kDetector | kBodySensor;
constexpr int kBodySensorQuery = kStatic | kBody | kDetector | kSensor | kBodySensor;
// What the triggers' own broadphase holds a copy of: all but compound bodies.
constexpr int kMetByTriggers = kStatic | kBody | kDetector | kSensor | kBodySensor;
constexpr int kRayMask = kStatic | kBody | kDetector;
constexpr int kWheelMask = kStatic | kBody | kCompound;
} // namespace physics_group

struct ColliderState
{
    uint64_t order = 0; // when it was enlisted: the order of trigger events
    std::unique_ptr<btCollisionShape> shape;
    // Scenery, detector or trigger ghost; none when it is its body's only solid
    // collider, and the body stands for it.
    std::unique_ptr<btCollisionObject> object;
    RigidBody* body = nullptr; // the body it belongs to, as last arranged; a body's dismissal re-arranges it
    bool arranged = false;
    glm::vec3 scale{1};
    uint64_t placed_version = 0; // of its object's transform, when its own Bullet object was last placed
    btBroadphaseProxy* trigger_proxy = nullptr; // its own object's copy in the triggers' broadphase
    std::vector<Handle<Collider>> inside;       // a trigger's overlaps, by enlist order
};

struct BodyState
{
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*>
        colliders;      // its solid colliders, as last arranged; a collider's dismissal re-arranges them
    glm::vec3 shift{0}; // where the body's middle is from its object, in the object's turned frame
    btBroadphaseProxy* trigger_proxy =
        nullptr;                   // a body of one collider: its copy in the triggers' broadphase
    glm::vec3 written_position{0}; // what the last step wrote to the transform
    glm::quat written_rotation{1, 0, 0, 0};
    // The body's placement when it was last written back, and whether its object
    // must be written to after the next step even if that placement stays.
    btTransform written_place = btTransform::getIdentity();
    bool write_pending = true;
};

struct VehicleState
{
    btRigidBody* chassis = nullptr; // its RigidBody's; the vehicle is taken down before that body is
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;
};
