#pragma once
#include "engine/render/Mesh.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

// Closed meshes for the cutter's tests and benchmark.
namespace meshes {

// A sphere of radius 0.5 whose triangles share their vertices (one at each
// pole): 2 * segments * (rings - 1) triangles.
inline std::shared_ptr<Mesh> Sphere(int rings, int segments)
{
    auto m = std::make_shared<Mesh>("Sphere");
    m->sub_meshes.emplace_back();
    const float pi = 3.14159265358979f;
    const auto add = [&](glm::vec3 n, glm::vec2 uv) {
        m->positions.push_back(n * 0.5f);
        m->normals.push_back(n);
        m->uvs.push_back(uv);
    };
    add({0, -1, 0}, {0.5f, 0});
    for (int r = 1; r < rings; ++r) {
        const float latitude = (static_cast<float>(r) / rings - 0.5f) * pi;
        for (int s = 0; s < segments; ++s) {
            const float angle = static_cast<float>(s) / segments * 2 * pi;
            add({std::cos(angle) * std::cos(latitude), std::sin(latitude),
                 std::sin(angle) * std::cos(latitude)},
                {static_cast<float>(s) / segments, static_cast<float>(r) / rings});
        }
    }
    add({0, 1, 0}, {0.5f, 1});
    const auto at = [&](int r, int s) {
        return static_cast<uint32_t>(1 + (r - 1) * segments + s % segments);
    };
    const auto top = static_cast<uint32_t>(m->positions.size() - 1);
    auto& t = m->sub_meshes[0].indices;
    for (int s = 0; s < segments; ++s) {
        t.insert(t.end(), {0u, at(1, s), at(1, s + 1)});
        t.insert(t.end(), {top, at(rings - 1, s + 1), at(rings - 1, s)});
        for (int r = 1; r + 1 < rings; ++r)
            t.insert(t.end(),
                     {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s), at(r + 1, s + 1), at(r, s + 1)});
    }
    return m;
}

// A box of `size` round `centre`, added to `m` as a closed shell; `inward`
// winds it inside out, the wall of a cavity.
inline void AddBox(Mesh& m, glm::vec3 centre, glm::vec3 size, bool inward = false)
{
    const auto unit = Mesh::Primitive("Box");
    if (m.sub_meshes.empty())
        m.sub_meshes.emplace_back();
    const auto base = static_cast<uint32_t>(m.positions.size());
    for (size_t i = 0; i < unit->positions.size(); ++i) {
        m.positions.push_back(centre + unit->positions[i] * size);
        m.normals.push_back(inward ? -unit->normals[i] : unit->normals[i]);
        m.uvs.push_back(unit->uvs[i]);
    }
    const auto& t = unit->sub_meshes[0].indices;
    for (size_t i = 0; i < t.size(); i += 3)
        if (inward)
            m.sub_meshes[0].indices.insert(m.sub_meshes[0].indices.end(),
                                           {base + t[i], base + t[i + 2], base + t[i + 1]});
        else
            m.sub_meshes[0].indices.insert(m.sub_meshes[0].indices.end(),
                                           {base + t[i], base + t[i + 1], base + t[i + 2]});
}

// An upright U (an arch with two legs), 3 wide, 2 high, 1 deep, made of boxes
// whose touching faces are left out: a concave closed mesh.
inline std::shared_ptr<Mesh> Arch()
{
    auto m = std::make_shared<Mesh>("Arch");
    m->sub_meshes.emplace_back();
    auto& t = m->sub_meshes[0].indices;
    // The outline in x and y (counter-clockwise), pushed out 1 along z.
    // Split wherever a front face has a corner, so every edge is shared whole.
    const std::vector<glm::vec2> outline = {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 0}, {3, 0},
                                            {3, 1}, {3, 2}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
    const auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        const auto base = static_cast<uint32_t>(m->positions.size());
        for (glm::vec3 p : {a, b, c, d}) {
            m->positions.push_back(p);
            m->normals.push_back(n);
            m->uvs.push_back({p.x / 3, p.y / 2});
        }
        t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    for (size_t i = 0; i < outline.size(); ++i) { // the walls round the outline
        const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        quad({a.x, a.y, 0}, {b.x, b.y, 0}, {b.x, b.y, 1}, {a.x, a.y, 1});
    }
    // Front (z = 1, facing +z) and back (z = 0): two legs, the bar over them in three.
    const glm::vec4 rects[] = {{0, 0, 1, 1}, {2, 0, 3, 1}, {0, 1, 1, 2}, {1, 1, 2, 2}, {2, 1, 3, 2}};
    for (glm::vec4 r : rects) {
        quad({r.x, r.y, 1}, {r.z, r.y, 1}, {r.z, r.w, 1}, {r.x, r.w, 1});
        quad({r.x, r.y, 0}, {r.x, r.w, 0}, {r.z, r.w, 0}, {r.z, r.y, 0});
    }
    return m;
}

} // namespace meshes
