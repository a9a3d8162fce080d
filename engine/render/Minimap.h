#pragma once
#include "engine/core/GameObject.h"

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

class Sprite;

// The round map of the town seen from above, north up, centred on its target.
// The target is marked by `marker`, a picture pointing up that turns with the
// target's heading, so the player sees which way the vehicle points. The roads
// in view are written on the map by name.
class Minimap final : public Component
{
public:
    static void Bind(Binder<Minimap>& b);
    Handle<GameObject> target;
    float height = 60;              // m above the target
    float view_size = 40;           // m across
    std::shared_ptr<Sprite> marker; // none: the target is not marked
    float marker_size = 10;         // m of the map across
    // The roads by name: each child of this object lies on a road's centre
    // line, its x axis along the road, scaled to the road's length (x) and
    // width (z), and is named as the map writes the road. None: no names.
    Handle<GameObject> street_names;
    float label_size = 5; // m of the map a name is high

    void SetTarget(GameObject* new_target) { target = new_target; }
    // The marker's turn on the map: the target's heading, degrees clockwise from north (+z).
    float MarkerTurn() const;

    struct Label
    {
        const std::string* text; // the road's object's name
        glm::vec2 centre;        // world x, z
        glm::vec2 reading;       // the way the name reads, world x, z: eastward, or northward
    };
    // Where the map writes its roads' names, into `labels`: each road in view
    // once, along its centre line, wholly inside `radius` m of the target, clear
    // of the crossings with the other named roads and of the marker, as near the
    // target as that allows. A name is `label_size` high and `width` times that
    // long. Allocates nothing once `labels` has room for every road.
    void Labels(float radius, const std::function<float(const std::string&)>& width,
                std::vector<Label>& labels) const;
};
