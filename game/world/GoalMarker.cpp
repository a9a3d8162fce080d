#include "game/world/GoalMarker.h"

#include "engine/reflect/Binder.h"
#include "engine/render/Minimap.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/Names.h"
#include "game/world/ParkingBay.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <limits>

void GoalMarker::Bind(Binder<GoalMarker>& b)
{
    b.Field("map", &GoalMarker::map).Field("marker", &GoalMarker::marker);
    b.Field("distance_box", &GoalMarker::distance_box).Field("distance", &GoalMarker::distance);
}

std::string GoalMarker::Distance(float metres)
{
    return fmt::format("{} m", std::lround(std::max(metres, 0.0f)));
}

void GoalMarker::LateUpdate()
{
    GameObject* shown = marker.Get();
    const Minimap* minimap = map.Get();
    const GameObject* centre = minimap ? minimap->target.Get() : nullptr;
    if (!shown)
        return;
    const GameObject* goal = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    if (centre)
        for (GameObject* candidate : FindAllWithTag(kTagGoal)) {
            const float d = glm::distance(candidate->Transform().Position(), centre->Transform().Position());
            if (candidate->ActiveInHierarchy() && d < nearest)
                goal = candidate, nearest = d;
        }
    shown->SetActive(goal != nullptr && minimap->view_size > 0);
    if (!shown->ActiveSelf())
        return;
    glm::vec3 aim = goal->Transform().Position();
    if (const ParkingBay* bay = goal->GetComponent<ParkingBay>())
        aim = bay->WayIn(centre->Transform().Position()); // round to the side it is entered from
    const glm::vec3 gap = aim - centre->Transform().Position();
    const glm::vec2 flat(gap.x, gap.z); // east, north
    const float metres = glm::length(flat);
    const UiRect* ring = Owner().GetComponent<UiRect>();
    const float radius = ring ? std::min(ring->size.x, ring->size.y) / 2 : 100;
    glm::vec2 at = flat / (minimap->view_size / 2) * radius;
    if (const float reach = radius - kEdgeInset; glm::length(at) > reach)
        at = glm::normalize(at) * reach;
    shown->Transform().SetLocalPosition({at.x, at.y, 0});
    if (Text* label = distance.Get())
        label->text = Distance(metres);
    // The distance reads just above or below the marker, covering neither it nor the vehicle in the
    // map's middle: toward the middle from a marker out by the ring, away from it close by, and
    // inside the ring either way.
    if (GameObject* box = distance_box.Get()) {
        const bool up = (at.y < 0) == (glm::length(at) >= kNearMiddle);
        const float x = std::clamp(at.x, -(radius - kLabelInset), radius - kLabelInset);
        box->Transform().SetLocalPosition({x - at.x, up ? kLabelGap : -kLabelGap, 0});
    }
}
