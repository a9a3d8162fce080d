/*
 * Binds the line's fields and guards access by signed index, passing valid changes on to
 * LinePoints, which counts them.
 */
#include "engine/render/LineRenderer.h"
#include "engine/reflect/Binder.h"

#include <algorithm>

void LineRenderer::Bind(Binder<LineRenderer>& b)
{
    b.Field("points", &LineRenderer::points).Field("width", &LineRenderer::width);
    b.Field("material", &LineRenderer::material).Field("use_world_space", &LineRenderer::use_world_space);
}

glm::vec3 LineRenderer::WorldPoint(size_t index) const
{
    return use_world_space ? points[index] : Owner().Transform().TransformPoint(points[index]);
}

void LineRenderer::SetPointCount(int count)
{
    // Clamped before the cast, since -1 would become a huge size_t.
    points.Resize(static_cast<size_t>(std::max(count, 0)));
}

void LineRenderer::SetPoint(int index, glm::vec3 point)
{
    // LinePoints::Set does not check its index, so others are ignored here.
    if (index >= 0 && index < PointCount())
        points.Set(static_cast<size_t>(index), point);
}
