/*
 * Keeps still renderers merged in one set of GL buffers, cut into batches by square and material.
 * Each call to Merge turns the renderers into pieces through Offer and compares them with the
 * pieces last built. If they differ, Build sorts them with Order, writes their vertices in world
 * space and uploads them. Renderers found to have moved are remembered in `moving`, which Offer
 * and the final pruning of `still` both consult, so that a renderer is either merged or left to
 * the caller.
 */
#include "app/window/Scenery.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/matrix.hpp>
#include <limits>
#include <map>
#include <numeric>
#include <tuple>
#include <unordered_map>

namespace {

// Metres: what lies level and no higher casts no shadow worth drawing.
constexpr float kFlat = 0.05f;
// Scenery is merged by squares of the town this wide, so what lies out of view
// is still left out a square at a time.
constexpr float kSquare = 80;

// A colour as four normalized bytes, as the lit shader reads a vertex's.
std::array<uint8_t, 4> Bytes(glm::vec4 c)
{
    std::array<uint8_t, 4> b;
    for (int i = 0; i < 4; ++i)
        b[static_cast<size_t>(i)] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255));
    return b;
}
// The square is that of the object's origin, not of its vertices, so a large object belongs wholly
// to one square. Flooring keeps the two sides of zero apart: x = 10 gives 0, x = -10 gives -1.
std::pair<float, float> Square(const glm::mat4& world)
{
    return {std::floor(world[3].x / kSquare), std::floor(world[3].z / kSquare)};
}

} // namespace

Scenery::~Scenery()
{
    // The four names are made together on the first Build, so a zero vao means there is nothing to
    // delete; otherwise the GL context must still be current.
    if (vao) {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &colour_vbo);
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
            // With fewer materials than sub-meshes the last one serves the rest: two materials
            // over four sub-meshes are taken as 0, 1, 1, 1. The empty case goes first because
            // size() - 1 would wrap round.
            const Material* m =
                r.materials.empty() ? nullptr : r.materials[std::min(i, r.materials.size() - 1)].get();
            offered.push_back({&r, r.mesh.get(), i, m, p.world});
        }
    }
}

void Scenery::Merge(std::vector<Placed>& still, gpu::Cache& cache)
{
    Offer(still);
    if (offered != built) {
        // A renderer with several sub-meshes has a piece for each, all with the same matrix, so
        // keeping only the first is enough.
        std::unordered_map<const MeshRenderer*, glm::mat4> was;
        for (const Piece& p : built)
            was.emplace(p.renderer, p.world);
        bool moved = false;
        // A renderer that was not in the last build has no matrix to compare with and counts as
        // still. The Moves test keeps one with several sub-meshes from being added more than once.
        for (const Piece& p : offered)
            if (auto it = was.find(p.renderer);
                it != was.end() && it->second != p.world && !Moves(p.renderer)) {
                moving.emplace_back(p.renderer);
                moved = true;
            }
        // `offered` still holds the pieces of the renderers just found moving. Without a second
        // Offer they would be merged and also left in `still`, and so drawn twice.
        if (moved) {
            std::erase_if(moving, [](const Handle<const MeshRenderer>& m) { return !m; });
            Offer(still);
        }
        Build(cache);
    }
    std::erase_if(still, [&](const Placed& p) { return !Moves(p.renderer); });
}

std::vector<size_t> Scenery::Order(const std::vector<Piece>& pieces)
{
    // Whether each square's share of a material lies level: those go after the
    // rest of their square.
    std::map<std::pair<std::pair<float, float>, const Material*>, glm::vec2> heights; // lowest, highest
    for (const Piece& p : pieces) {
        auto it =
            heights
                .try_emplace({Square(p.world), p.material}, glm::vec2(std::numeric_limits<float>::max(),
                                                                      std::numeric_limits<float>::lowest()))
                .first;
        // All of the mesh's vertices count, not only those the sub-mesh uses, just as Build
        // measures its batches, so both find the same pieces level.
        for (const glm::vec3& v : p.mesh->positions) {
            const float y = (p.world * glm::vec4(v, 1)).y;
            it->second = {std::min(it->second.x, y), std::max(it->second.y, y)};
        }
    }
    // By square, the level last, and so that what a draw may take in one call
    // lies together: glowing after the rest, the untextured first, then those
    // textured in metres (untextured at low and on the minimap); then by
    // material, and within one, in the order offered.
    auto texturing = [](const Material* m) { return !m || !m->texture ? 0 : m->tile_metres.x > 0 ? 1 : 2; };
    std::vector<std::tuple<std::pair<float, float>, bool, bool, int, const Material*>> keys;
    keys.reserve(pieces.size());
    for (const Piece& p : pieces) {
        const glm::vec2 h = heights.at({Square(p.world), p.material});
        keys.emplace_back(Square(p.world), h.y - h.x < kFlat, p.material && p.material->glow,
                          texturing(p.material), p.material);
    }
    std::vector<size_t> order(pieces.size());
    std::iota(order.begin(), order.end(), 0);
    // Tuples compare from the left and false sorts before true, which puts level and glowing
    // pieces later. Stability is what keeps pieces with equal keys in the order offered.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    return order;
}

void Scenery::Build(gpu::Cache& cache)
{
    built = offered;
    // Pieces are compared by raw pointer, so their meshes and materials are held here: a new one
    // can't then take the address of an old one and pass for it.
    pinned.clear();
    for (const Piece& p : built) {
        pinned.push_back(p.renderer->mesh);
        for (const auto& m : p.renderer->materials)
            if (m.get() == p.material)
                pinned.push_back(m);
    }
    const std::vector<size_t> order = Order(built);
    // Each piece brings its mesh's whole vertex list, so a mesh with three filled sub-meshes is
    // counted, and stored, three times.
    size_t vertex_count = 0, index_count = 0;
    for (const Piece& p : built) {
        vertex_count += p.mesh->positions.size();
        index_count += p.mesh->sub_meshes[p.sub_mesh].indices.size();
    }
    std::vector<float> vertices;
    std::vector<std::array<uint8_t, 8>> colours; // the material's, then the plain one
    std::vector<uint32_t> indices;
    vertices.reserve(vertex_count * 8);
    colours.reserve(vertex_count);
    indices.reserve(index_count);
    batches.clear();
    glm::vec3 low(0), high(0);
    int squares = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        const Piece& p = built[order[k]];
        // The first piece always counts as a new square, which keeps order[k - 1] in range and
        // batches.back() from being called on an empty vector.
        const bool new_square = k == 0 || Square(p.world) != Square(built[order[k - 1]].world);
        if (new_square || p.material != batches.back().material) {
            squares += new_square;
            batches.push_back(
                {p.material, static_cast<GLsizei>(indices.size()), 0, {}, 0, false, 0, squares});
            low = glm::vec3(std::numeric_limits<float>::max());
            high = glm::vec3(std::numeric_limits<float>::lowest());
        }
        const Mesh& mesh = *p.mesh;
        // Indices count from the mesh's own first vertex; with 100 vertices already merged, its
        // index 3 becomes 103.
        const auto base = static_cast<uint32_t>(vertices.size() / 8);
        const glm::mat3 turn(p.world);
        // The inverse transpose keeps normals square to their surface when the axes are scaled
        // unequally.
        const glm::mat3 turn_normal = glm::inverseTranspose(turn);
        const std::vector<glm::vec3> normals = gpu::Normals(mesh);
        // Measured in metres: placed on the object's surface as the lit shader would.
        const bool metres = p.material && p.material->tile_metres.x > 0;
        const glm::vec3 scale = gpu::AxisScale(p.world), lowest = mesh.BoundsMin();
        const Color c = p.material ? p.material->color : Color{0.8f, 0.8f, 0.8f, 1};
        const glm::vec4 colour(c.r, c.g, c.b, c.a);
        const glm::vec3 average = cache.AverageColour(p.material ? p.material->texture.get() : nullptr);
        const std::array<uint8_t, 4> own = Bytes(colour), plain = Bytes(colour * glm::vec4(average, 1));
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            const glm::vec3 at(p.world * glm::vec4(mesh.positions[i], 1));
            const glm::vec3 n = glm::normalize(turn_normal * normals[i]);
            const glm::vec2 uv = metres ? gpu::BoxProjection(mesh.positions[i], normals[i], scale, lowest)
                                 : i < mesh.uvs.size() ? mesh.uvs[i]
                                                       : glm::vec2(0);
            vertices.insert(vertices.end(), {at.x, at.y, at.z, n.x, n.y, n.z, uv.x, uv.y});
            colours.push_back({own[0], own[1], own[2], own[3], plain[0], plain[1], plain[2], plain[3]});
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
        const std::vector<uint32_t>& tris = mesh.sub_meshes[p.sub_mesh].indices;
        // A negative determinant means the matrix mirrors, which reverses the winding; taking
        // corners 0, 2, 1 turns it back.
        const bool mirrored = glm::determinant(turn) < 0;
        for (size_t t = 0; t + 2 < tris.size(); t += 3)
            for (size_t corner : {0, mirrored ? 2 : 1, mirrored ? 1 : 2})
                indices.push_back(base + tris[t + corner]);
        // Brought up to date after every piece, since low and high grow over the whole batch and
        // the next piece may open another.
        Batch& b = batches.back();
        b.count = static_cast<GLsizei>(indices.size()) - b.first;
        b.centre = (low + high) * 0.5f;
        // Half the box's diagonal reaches every corner: a box 6 by 0 by 8 gives 5.
        b.radius = glm::length(high - low) * 0.5f;
        b.flat = high.y - low.y < kFlat;
        b.top = high.y;
    }
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &colour_vbo);
        glGenBuffers(1, &ebo);
        // The vertex array comes first because it records the element buffer bound while it is
        // current.
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        // Attribute pointers take the buffer bound at the time, so this must run before colour_vbo
        // is bound.
        gpu::MeshVertexLayout();
        glBindBuffer(GL_ARRAY_BUFFER, colour_vbo);
        for (GLuint a : {gpu::kColour, gpu::kPlainColour}) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, 4, GL_UNSIGNED_BYTE, GL_TRUE, 8,
                                  reinterpret_cast<void*>(a == gpu::kColour ? 0 : 4));
        }
    }
    // This also brings back the element buffer that the last upload writes to. Later builds
    // replace only the buffers' contents, so the layout set up once still holds.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, colour_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colours.size() * sizeof(colours[0])),
                 colours.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}
