#include "engine/render/Minimap.h"

#include "engine/reflect/Binder.h"
#include "engine/ui/Sprite.h"

#include <cmath>
#include <glm/trigonometric.hpp>

void Minimap::Bind(Binder<Minimap>& b)
{
    b.Field("target", &Minimap::target)
        .Field("height", &Minimap::height)
        .Field("view_size", &Minimap::view_size)
        .Field("marker", &Minimap::marker)
        .Field("marker_size", &Minimap::marker_size);
}

float Minimap::MarkerTurn() const
{
    const GameObject* shown = target.Get();
    if (!shown)
        return 0;
    const glm::vec3 ahead = shown->Transform().Forward();
    // East is to the right of north on the map, so a turn toward it is clockwise.
    return std::abs(ahead.x) + std::abs(ahead.z) > 1e-6f ? glm::degrees(std::atan2(ahead.x, ahead.z)) : 0;
}
