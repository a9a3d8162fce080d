#pragma once
#include "engine/core/GameObject.h"

// The round map of the town seen from above, centred on its target.
class Minimap final : public Component
{
public:
    static void Bind(Binder<Minimap>& b);
    Handle<GameObject> target;
    float height = 60;    // m above the target
    float view_size = 40; // m across
    void SetTarget(GameObject* new_target) { target = new_target; }
};
