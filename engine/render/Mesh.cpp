/*
 * Generates the primitive meshes by name and measures meshes. Flat shapes are put together from
 * Quad, while cylinders and spheres come from a grid of rows and segments, with two caps added for
 * the cylinder. Both ways append to the same vertex arrays and to the last sub-mesh, so Primitive
 * adds that sub-mesh before anything else. Vertices are repeated wherever neighbouring faces need
 * different normals or texture coordinates.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

// Triangles wind counter-clockwise around their outward normal (right-hand rule).

namespace {

constexpr float kPi = 3.14159265358979f;

// `right` and `up` reach from the centre to the edges, so they are half the face's size. Their
// cross product is the side it faces: +x and +y give +z, and swapping them or negating one turns
// the face round.
void Quad(Mesh& m, glm::vec3 centre, glm::vec3 right, glm::vec3 up)
{
    const glm::vec3 normal = glm::normalize(glm::cross(right, up));
    const auto base = static_cast<uint32_t>(m.positions.size());
    const glm::vec3 corners[] = {centre - right - up, centre + right - up, centre + right + up,
                                 centre - right + up};
    const glm::vec2 uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(corners[i]);
        m.normals.push_back(normal);
        m.uvs.push_back(uv[i]);
    }
    // Both triangles share the diagonal from corner 0 to corner 2, and follow the corners'
    // counter-clockwise order.
    auto& tris = m.sub_meshes.back().indices;
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        tris.push_back(base + i);
}

} // namespace

size_t Mesh::TriangleCount() const
{
    size_t n = 0;
    for (const SubMesh& s : sub_meshes)
        n += s.indices.size() / 3;
    return n;
}

glm::vec3 Mesh::BoundsMin() const
{
    // An empty mesh gets the origin for both bounds, not the huge start values, which would make a
    // box turned inside out.
    glm::vec3 low(positions.empty() ? 0 : std::numeric_limits<float>::max());
    for (glm::vec3 p : positions)
        low = glm::min(low, p);
    return low;
}

glm::vec3 Mesh::BoundsMax() const
{
    // lowest() is the most negative float; min() is the smallest positive one and would be wrong
    // for a mesh lying wholly below 0.
    glm::vec3 high(positions.empty() ? 0 : std::numeric_limits<float>::lowest());
    for (glm::vec3 p : positions)
        high = glm::max(high, p);
    return high;
}

// Returns null for an unknown name, which the caller must check. `sides` matters only to Cylinder
// and Sphere, and below 3 it means the default of 24 or 16.
std::shared_ptr<Mesh> Mesh::Primitive(const std::string& name, int sides)
{
    auto m = std::make_shared<Mesh>(name);
    m->sub_meshes.emplace_back();
    const glm::vec3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
    if (name == "Box") {
        Quad(*m, z, x, y);   // front (+z)
        Quad(*m, -z, -x, y); // back
        Quad(*m, x, -z, y);  // right
        Quad(*m, -x, z, y);  // left
        Quad(*m, y, x, -z);  // top
        Quad(*m, -y, x, z);  // bottom
    } else if (name == "Plane") {
        // Half-edges of 5 make a level square 10 by 10, and x crossed with -z faces it up.
        Quad(*m, glm::vec3(0), x * 10.0f, -z * 10.0f);
    } else if (name == "Quad") {
        // With `right` as -x the face looks along -z.
        Quad(*m, glm::vec3(0), -x, y);
    } else if (name == "Cylinder" || name == "Sphere") {
        const bool sphere = name == "Sphere";
        // Low enough in detail for a software renderer to draw a street of trees.
        const int segments = sides >= 3 ? sides : sphere ? 16 : 24;
        // Rings follow the segments so that faces keep their proportions: 16 segments give 10
        // rings, and 3 give the least, 4. A cylinder's side needs just one.
        const int rings = sphere ? std::max(4, segments * 5 / 8) : 1;
        auto& tris = m->sub_meshes.back().indices;
        for (int r = 0; r <= rings; ++r) {
            const float v = static_cast<float>(r) / rings;
            const float latitude = (v - 0.5f) * kPi;
            // The last column stands where the first does but has u = 1 instead of 0; sharing the
            // vertices would squeeze the whole texture backwards into the last segment.
            for (int s = 0; s <= segments; ++s) {
                const float u = static_cast<float>(s) / segments, angle = u * 2 * kPi;
                const glm::vec3 around(std::cos(angle), 0, std::sin(angle));
                if (sphere) {
                    const glm::vec3 n(around.x * std::cos(latitude), std::sin(latitude),
                                      around.z * std::cos(latitude));
                    m->positions.push_back(n * 0.5f);
                    m->normals.push_back(n);
                } else {
                    // A cylinder is 2 high, from y -1 to 1, and 1 across.
                    m->positions.push_back(around * 0.5f + glm::vec3(0, v * 2 - 1, 0));
                    m->normals.push_back(around);
                }
                m->uvs.push_back({u, v});
            }
        }
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < segments; ++s) {
                // A row holds segments + 1 vertices, so `b` is directly above `a`: with 16
                // segments, r = 1 and s = 2 give a = 19 and b = 36.
                const auto a = static_cast<uint32_t>(r * (segments + 1) + s), b = a + segments + 1;
                for (uint32_t i : {a, b, a + 1, a + 1, b, b + 1})
                    tris.push_back(i);
            }
        if (!sphere) {
            // The caps have rim vertices of their own, as their normals point up or down while the
            // side's point outward.
            for (float side : {1.0f, -1.0f}) {
                const auto centre = static_cast<uint32_t>(m->positions.size());
                m->positions.push_back({0, side, 0});
                m->normals.push_back({0, side, 0});
                m->uvs.push_back({0.5f, 0.5f});
                for (int s = 0; s <= segments; ++s) {
                    const float angle = static_cast<float>(s) / segments * 2 * kPi;
                    m->positions.push_back({std::cos(angle) * 0.5f, side, std::sin(angle) * 0.5f});
                    m->normals.push_back({0, side, 0});
                    m->uvs.push_back({0.5f + std::cos(angle) * 0.5f, 0.5f + std::sin(angle) * 0.5f});
                }
                for (int s = 0; s < segments; ++s) {
                    // The rim runs from +x toward +z, which is clockwise seen from above, so the
                    // top cap takes `b` before `a` to face up and the bottom keeps the rim's
                    // order.
                    const uint32_t a = centre + 1 + s, b = a + 1;
                    if (side > 0)
                        for (uint32_t i : {centre, b, a})
                            tris.push_back(i);
                    else
                        for (uint32_t i : {centre, a, b})
                            tris.push_back(i);
                }
            }
        }
    } else {
        return nullptr;
    }
    return m;
}
