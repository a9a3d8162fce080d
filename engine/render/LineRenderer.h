#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/LinePoints.h"
#include "engine/render/Material.h"

#include <glm/vec3.hpp>
#include <memory>

// A flat strip through points given in world space (the skid mark, the printed
// road's edge): the window draws it facing up with the given width. The points
// count their changes (see LinePoints), so a trail that keeps growing costs the
// window only its new segments.
class LineRenderer final : public Component
{
public:
    static void Bind(Binder<LineRenderer>& b);

    LinePoints points; // in the world, or with use_world_space off, in the object's own space
    float width = 0.1f;
    std::shared_ptr<Material> material;
    bool use_world_space = true;

    glm::vec3 WorldPoint(size_t index) const;

    int PointCount() const { return static_cast<int>(points.size()); }
    void SetPointCount(int count);
    void SetPoint(int index, glm::vec3 point); // ignored when out of range
};
