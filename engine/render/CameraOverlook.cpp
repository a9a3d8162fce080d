/*
 * Turns a few points into a steep view from above and mixes it into a follow placement. Ask stores
 * the ball round the points and stamps the frame, Step moves the shown share toward that ask, and
 * Blend reads the result without changing it. Ask has to come before Step within a frame, since
 * Step takes an ask with an older stamp as none.
 */
#include "engine/render/CameraOverlook.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

void CameraOverlook::Ask(std::span<const glm::vec3> points, float share, glm::vec3 face)
{
    // An empty ask leaves the frame stamp alone, so it counts as no ask, and front() below needs
    // at least one point.
    if (points.empty())
        return;
    face.y = 0;
    facing = glm::length(face) > 1e-4f ? glm::normalize(face) : glm::vec3(0);
    glm::vec3 low = points.front(), high = points.front();
    for (const glm::vec3& p : points) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    centre = (low + high) * 0.5f;
    radius = 0;
    for (const glm::vec3& p : points)
        radius = std::max(radius, glm::distance(p, centre));
    asked = std::clamp(share, 0.0f, 1.0f);
    asked_in = Time::FrameCount();
}

void CameraOverlook::Step(float dt, bool jump)
{
    const float goal = asked_in == Time::FrameCount() ? asked : 0;
    // Exponential easing closes the same part of the gap per second at different frame rates: with
    // kEase 2.5, a step of 0.1 s closes about 22% of it.
    shown = jump ? goal : shown + (goal - shown) * (1.0f - std::exp(-kEase * dt));
}

CameraOverlook::Placement CameraOverlook::Blend(const Placement& follow, float fov) const
{
    if (shown <= 0)
        return follow;
    glm::vec3 heading = follow.aim - follow.position;
    heading.y = 0;
    heading = facing != glm::vec3(0)         ? facing
              : glm::length(heading) > 1e-4f ? glm::normalize(heading)
                                             : glm::vec3(0, 0, 1);
    const float pitch = glm::radians(kPitch);
    // With heading (0, 0, 1) this is about (0, -0.94, 0.34), a unit vector, so stepping back along
    // it by `away` puts the camera above the points and behind them.
    const glm::vec3 down = heading * std::cos(pitch) - glm::vec3(0, std::sin(pitch), 0);
    // Seen from this far, the ball round the points spans kFill of the view's
    // height, and no less of its width on a screen wider than high.
    const float away = radius / std::sin(glm::radians(fov) * 0.5f * kFill);
    const Placement over{centre - down * away, centre};
    const float s = shown * shown * (3 - 2 * shown); // eased in and out
    return {glm::mix(follow.position, over.position, s), glm::mix(follow.aim, over.aim, s)};
}
