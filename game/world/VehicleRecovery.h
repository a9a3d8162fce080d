#pragma once
#include "engine/core/GameObject.h"

#include <glm/vec3.hpp>
#include <vector>

// The safety net under the town: a driven vehicle that has been below the ground
// or on its side or roof for 3 s of play is put back on the nearest road, in
// the right-hand lane, upright and at rest, heading the way it last faced along
// that road. The roads are the town's road boxes, each running along its longer
// side. Lives on "EventHandling".
class VehicleRecovery final : public Component
{
public:
    static void Bind(Binder<VehicleRecovery>& b);

    static constexpr float kStuckSeconds = 3;
    static constexpr float kBelowGround = -1;  // m, the vehicle's origin
    static constexpr float kTippedOver = 0.3f; // its up axis' height: about 73° over
    static constexpr float kLane = 2.5f;       // m right of the road's centre line
    static constexpr float kRideHeight = 0.9f; // m, where a vehicle is set down

    // Where a vehicle at `at` facing `forward` is set down, and its yaw in degrees.
    std::pair<glm::vec3, float> NearestLane(glm::vec3 at, glm::vec3 forward) const;

protected:
    void Start() override;
    void Update() override;

private:
    void PutBack(GameObject& vehicle);

    // Scene data.
    std::vector<Handle<GameObject>> roads;

    Handle<GameObject> player;
    float stuck = 0; // seconds of play it has been below the ground or over
};
