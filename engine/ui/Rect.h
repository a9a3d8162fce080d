#pragma once
#include <glm/vec2.hpp>

// A screen rectangle in pixels, y growing downwards.
struct Rect
{
    glm::vec2 min{0};
    glm::vec2 size{0};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Centre() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const
    {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};
