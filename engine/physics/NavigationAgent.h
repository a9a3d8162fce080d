#pragma once
#include "engine/core/GameObject.h"

#include <vector>

// Moves its object along a route of waypoints at a set speed, facing the way it
// goes: traffic. It moves the transform itself (give the object a kinematic
// RigidBody for triggers to feel it). Stop halts it where it is, keeping its
// route; Resume goes on towards the same waypoint.
class NavigationAgent final : public Component
{
public:
    static void Bind(Binder<NavigationAgent>& b);

    std::vector<Handle<GameObject>> waypoints;
    float speed = 6; // m/s
    bool loop = true;

    void Stop() { stopped = true; }
    void Resume() { stopped = false; }
    bool IsStopped() const { return stopped; }
    size_t NextWaypoint() const { return next; }

protected:
    void Update() override;

private:
    size_t next = 0;
    bool stopped = false;
};
