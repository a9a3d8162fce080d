#include "app/window/Scenery.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/matrix.hpp>
#include <limits>
#include <numeric>
#include <unordered_map>

namespace {

// Metres: what lies level and no higher casts no shadow worth drawing.
constexpr float kFlat = 0.05f;
// Scenery is merged by squares of the town this wide, so what lies out of view
// is still left out a square at a time.
constexpr float kSquare = 80;
} // namespace

Scenery::~Scenery()
{
    if (vao) {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ebo);
    }
}

bool Scenery::Moves(const MeshRenderer* renderer) const
{
    return std::any_of(moving.begin(), moving.end(),
                       [&](const Handle<const MeshRenderer>& m) { return m.Get() == renderer; });
}

void Scenery::Offer(const std::vector<Placed>& still)
{
    offered.clear();
    for (const Placed& p : still) {
        if (Moves(p.renderer))
            continue;
        const MeshRenderer& r = *p.renderer;
        for (size_t i = 0; i < r.mesh->sub_meshes.size(); ++i) {
            if (r.mesh->sub_meshes[i].indices.empty())
                continue;
            const Material* m =
                r.materials.empty() ? nullptr : r.materials[std::min(i, r.materials.size() - 1)].get();
            offered.push_back({&r, r.mesh.get(), i, m, p.world});
        }
    }
}

void Scenery::Merge(std::vector<Placed>& still)
{
    Offer(still);
    if (offered != built) {
        std::unordered_map<const MeshRenderer*, glm::mat4> was;
        for (const Piece& p : built)
            was.emplace(p.renderer, p.world);
        bool moved = false;
        for (const Piece& p : offered)
            if (auto it = was.find(p.renderer);
                it != was.end() && it->second != p.world && !Moves(p.renderer)) {
                moving.emplace_back(p.renderer);
                moved = true;
            }
        if (moved) {
            std::erase_if(moving, [](const Handle<const MeshRenderer>& m) { return !m; });
            Offer(still);
        }
        Build();
    }
    std::erase_if(still, [&](const Placed& p) { return !Moves(p.renderer); });
}

void Scenery::Build()
{
    built = offered;
    pinned.clear();
    for (const Piece& p : built) {
        pinned.push_back(p.renderer->mesh);
        for (const auto& m : p.renderer->materials)
            if (m.get() == p.material)
                pinned.push_back(m);
    }
    // By material, then by square; within one, in the order offered.
    auto square = [](const Piece& p) {
        return std::pair(std::floor(p.world[3].x / kSquare), std::floor(p.world[3].z / kSquare));
    };
    std::vector<size_t> order(built.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::pair(built[a].material, square(built[a])) <
               std::pair(built[b].material, square(built[b]));
    });
    size_t vertex_count = 0, index_count = 0;
    for (const Piece& p : built) {
        vertex_count += p.mesh->positions.size();
        index_count += p.mesh->sub_meshes[p.sub_mesh].indices.size();
    }
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(vertex_count * 8);
    indices.reserve(index_count);
    batches.clear();
    glm::vec3 low(0), high(0);
    for (size_t k = 0; k < order.size(); ++k) {
        const Piece& p = built[order[k]];
        if (k == 0 || p.material != batches.back().material || square(p) != square(built[order[k - 1]])) {
            batches.push_back({p.material, static_cast<GLsizei>(indices.size()), 0, {}, 0, false, 0});
            low = glm::vec3(std::numeric_limits<float>::max());
            high = glm::vec3(std::numeric_limits<float>::lowest());
        }
        const Mesh& mesh = *p.mesh;
        const auto base = static_cast<uint32_t>(vertices.size() / 8);
        const glm::mat3 turn(p.world);
        const glm::mat3 turn_normal = glm::inverseTranspose(turn);
        const std::vector<glm::vec3> normals = gpu::Normals(mesh);
        // Measured in metres: placed on the object's surface as the lit shader would.
        const bool metres = p.material && p.material->tile_metres.x > 0;
        const glm::vec3 scale = gpu::AxisScale(p.world), lowest = mesh.BoundsMin();
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            const glm::vec3 at(p.world * glm::vec4(mesh.positions[i], 1));
            const glm::vec3 n = glm::normalize(turn_normal * normals[i]);
            const glm::vec2 uv = metres ? gpu::BoxProjection(mesh.positions[i], normals[i], scale, lowest)
                                 : i < mesh.uvs.size() ? mesh.uvs[i]
                                                       : glm::vec2(0);
            vertices.insert(vertices.end(), {at.x, at.y, at.z, n.x, n.y, n.z, uv.x, uv.y});
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
        const std::vector<uint32_t>& tris = mesh.sub_meshes[p.sub_mesh].indices;
        const bool mirrored = glm::determinant(turn) < 0;
        for (size_t t = 0; t + 2 < tris.size(); t += 3)
            for (size_t corner : {0, mirrored ? 2 : 1, mirrored ? 1 : 2})
                indices.push_back(base + tris[t + corner]);
        Batch& b = batches.back();
        b.count = static_cast<GLsizei>(indices.size()) - b.first;
        b.centre = (low + high) * 0.5f;
        b.radius = glm::length(high - low) * 0.5f;
        b.flat = high.y - low.y < kFlat;
        b.top = high.y;
    }
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        gpu::MeshVertexLayout();
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}
