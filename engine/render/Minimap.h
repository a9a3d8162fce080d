#pragma once
#include "engine/core/GameObject.h"

#include <memory>

class Sprite;

// The round map of the town seen from above, north up, centred on its target.
// The target is marked by `marker`, a picture pointing up that turns with the
// target's heading, so the player sees which way the vehicle points.
class Minimap final : public Component
{
public:
    static void Bind(Binder<Minimap>& b);
    Handle<GameObject> target;
    float height = 60;              // m above the target
    float view_size = 40;           // m across
    std::shared_ptr<Sprite> marker; // none: the target is not marked
    float marker_size = 10;         // m of the map across
    void SetTarget(GameObject* new_target) { target = new_target; }
    // The marker's turn on the map: the target's heading, degrees clockwise from north (+z).
    float MarkerTurn() const;
};
