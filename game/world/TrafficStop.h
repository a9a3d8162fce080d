#pragma once
#include "engine/core/GameObject.h"

class NavigationAgent;

// A volume in front of a traffic vehicle: while the player's vehicle body is in
// it the vehicle halts; the first time a body leaves, it drives on.
class TrafficStop final : public Component
{
public:
    static void Bind(Binder<TrafficStop>& b);

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    Handle<NavigationAgent> agent; // on this object or its nearest ancestor that has one
};
