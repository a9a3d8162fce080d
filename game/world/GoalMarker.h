#pragma once
#include "engine/core/GameObject.h"

#include <string>

class Minimap;
class Text;

// The way to the work, on the minimap: the current goal (the nearest shown
// object tagged "Goal": the parking zone of the station due, led to by the
// side it is entered from) as a marker where it lies on the map, or on the
// ring's edge at its bearing while it is beyond the map, with its distance in
// metres above or below it. The map has north up and east right. Lives on the
// minimap's circle; the marker is a child of it.
class GoalMarker final : public Component
{
public:
    static void Bind(Binder<GoalMarker>& b);

    static constexpr float kEdgeInset = 14;  // reference pixels in from the ring, where the marker stops
    static constexpr float kLabelGap = 30;   // from the marker's middle to its distance's, up or down
    static constexpr float kLabelInset = 44; // the distance's middle at most this far in from the ring
    static constexpr float kNearMiddle = 60; // a marker nearer the middle has its distance away from it

    // "86 m": whole metres, rounded.
    static std::string Distance(float metres);

protected:
    void LateUpdate() override;

private:
    // Scene data.
    Handle<Minimap> map;
    Handle<GameObject> marker;
    Handle<GameObject> distance_box; // a child of the marker
    Handle<Text> distance;
};
