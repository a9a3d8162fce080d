#pragma once
#include "engine/core/GameObject.h"

// Walks its object towards a target on the ground plane at walking speed, turning
// to face the way it goes, until it is within `stop_distance`. The target may
// change at any time; with none it stands. While it walks, its object's Animator
// has the flag "Walking" set, so a walk clip can play then and not while it stands.
class WalkingController final : public Component
{
public:
    static void Bind(Binder<WalkingController>& b);

    static constexpr const char* kWalkingFlag = "Walking";

    Handle<GameObject> target;
    float speed = 1.4f; // m/s
    float stop_distance = 0.3f;

    void SetTarget(GameObject* new_target) { target = new_target; }
    bool Arrived() const;
    bool IsWalking() const { return walking; }

protected:
    void Update() override;

private:
    bool Walk(); // one step towards the target; whether it took one

    bool walking = false;
};
