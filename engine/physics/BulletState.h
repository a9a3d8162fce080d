#pragma once
// Bullet-side bookkeeping of the physics components; only engine/physics sees it.
#include "engine/core/Handle.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

class Collider;
class RigidBody;
class VehicleController;

// Collision groups. A pair meets when each one's group is in the other's mask.
namespace physics_group {
constexpr int kStatic = 1 << 0;     // scenery: colliders with no rigid body
constexpr int kBody = 1 << 1;       // rigid bodies (their compound shapes)
constexpr int kDetector = 1 << 2;   // a body's solid collider, as triggers and rays see it
constexpr int kSensor = 1 << 3;     // a trigger with no rigid body
constexpr int kBodySensor = 1 << 4; // a trigger on a rigid body
constexpr int kStaticMask = kBody | kBodySensor;
constexpr int kBodyMask = kStatic | kBody;
constexpr int kDetectorMask = kSensor | kBodySensor;
constexpr int kSensorMask = kDetector | kBodySensor;
constexpr int kBodySensorMask = kStatic | kDetector | kSensor | kBodySensor;
} // namespace physics_group

struct ColliderState
{
    Collider* owner = nullptr;
    uint64_t order = 0; // when it was enlisted: the order of trigger events
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // scenery, detector or trigger ghost
    RigidBody* body = nullptr;                 // the body it belongs to, as last arranged
    glm::vec3 scale{1};
    std::vector<Handle<Collider>> inside; // a trigger's overlaps, by enlist order
};

struct BodyState
{
    RigidBody* owner = nullptr;
    uint64_t order = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> colliders; // its solid colliders, as last arranged
    glm::vec3 written_position{0};    // what the last step wrote to the transform
    glm::quat written_rotation{1, 0, 0, 0};
};

struct VehicleState
{
    VehicleController* owner = nullptr;
    btRigidBody* chassis = nullptr;
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;
};
