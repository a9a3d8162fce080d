/*
 * Counts how long the player's vehicle has stayed below ground or tipped over without a break, and
 * moves it to the nearest road once that reaches kStuckSeconds. Update runs the timer and calls
 * PutBack, which asks NearestLane for a spot and a yaw, then rewrites the transform and stills the
 * rigid body. NearestLane reads the road boxes and changes nothing, so it can be called for a
 * trial position.
 */
#include "game/world/VehicleRecovery.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Binder.h"
#include "game/Names.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>

void VehicleRecovery::Bind(Binder<VehicleRecovery>& b)
{
    b.Field("roads", &VehicleRecovery::roads).State("stuck", &VehicleRecovery::stuck);
}

void VehicleRecovery::Start()
{
    player = FindWithTag(kTagPlayer);
}

void VehicleRecovery::Update()
{
    GameObject* vehicle = player.Get();
    // An inactive vehicle leaves the timer as it stands, neither counting on nor resetting.
    if (!vehicle || !vehicle->ActiveInHierarchy())
        return;
    const Transform& t = vehicle->Transform();
    const bool lost = t.Position().y < kBelowGround || t.Up().y < kTippedOver;
    stuck = lost ? stuck + Time::DeltaTime() : 0;
    if (stuck >= kStuckSeconds) {
        stuck = 0;
        PutBack(*vehicle);
    }
}

std::pair<glm::vec3, float> VehicleRecovery::NearestLane(glm::vec3 at, glm::vec3 forward) const
{
    glm::vec3 best_point = at;
    glm::vec3 best_heading(0, 0, 1);
    float best = std::numeric_limits<float>::infinity();
    for (const Handle<GameObject>& road : roads) {
        const GameObject* r = road.Get();
        if (!r)
            continue;
        const glm::vec3 centre = r->Transform().Position();
        const glm::vec3 size = r->Transform().LocalScale();
        const bool along_x = size.x >= size.z;
        const float half = (along_x ? size.x : size.z) / 2;
        glm::vec3 point = centre;
        // For a road 40 m long centred on x = 0, a vehicle at x = 27 gets the road's end, x = 20.
        if (along_x)
            point.x = glm::clamp(at.x, centre.x - half, centre.x + half);
        else
            point.z = glm::clamp(at.z, centre.z - half, centre.z + half);
        const float distance = glm::length(glm::vec2(at.x - point.x, at.z - point.z));
        if (distance >= best)
            continue;
        best = distance;
        best_point = point;
        // Along the road, the way the vehicle faced (north or east when it faced across).
        const float facing = along_x ? forward.x : forward.z;
        const float way = facing < 0 ? -1.0f : 1.0f;
        best_heading = along_x ? glm::vec3(way, 0, 0) : glm::vec3(0, 0, way);
    }
    // The right-hand lane: a quarter turn clockwise from the heading, seen from above.
    const glm::vec3 right(best_heading.z, 0, -best_heading.x);
    // Heading north (0, 0, 1) gives right = (1, 0, 0), so the lane lies 2.5 m toward +x.
    const glm::vec3 lane = best_point + right * kLane;
    const float yaw = glm::degrees(std::atan2(best_heading.x, best_heading.z));
    // Heading west, atan2(-1, 0) is -90°, returned as 270.
    return {{lane.x, kRideHeight, lane.z}, yaw < 0 ? yaw + 360 : yaw};
}

void VehicleRecovery::PutBack(GameObject& vehicle)
{
    Transform& t = vehicle.Transform();
    const auto [place, yaw] = NearestLane(t.Position(), t.Forward());
    t.SetPosition(place);
    t.SetRotation(Transform::FromEuler({0, yaw, 0}));
    if (RigidBody* body = vehicle.GetComponent<RigidBody>()) {
        // Moving the transform alone would leave the body the speed and spin of its fall.
        body->SetVelocity(glm::vec3(0));
        body->SetAngularVelocity(glm::vec3(0));
    }
    Log::Debug("Vehicle put back on the road at ({:.1f}, {:.1f}, {:.1f})", place.x, place.y, place.z);
}
