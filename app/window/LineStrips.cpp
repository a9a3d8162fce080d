#include "app/window/LineStrips.h"

#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace {

constexpr GLsizeiptr kStride = 8 * sizeof(float); // position, normal, uv
constexpr GLsizei kFirstCapacity = 6 * 256;       // vertices: a chunk's worth

// One segment as a flat quad across its direction, facing up, `half_width` to
// each side, starting `along` metres along the line; a segment of no length
// gives nothing. Returns the vertices added.
GLsizei Segment(glm::vec3 a, glm::vec3 b, float half_width, float along, std::vector<float>& v)
{
    const glm::vec3 up(0, 1, 0);
    glm::vec3 across = glm::cross(up, b - a);
    if (glm::length(across) < 1e-6f)
        return 0;
    across = glm::normalize(across) * half_width;
    auto corner = [&](glm::vec3 p, float s, float t) {
        v.insert(v.end(), {p.x, p.y, p.z, up.x, up.y, up.z, s, t});
    };
    const float width = 2 * half_width, end = along + glm::length(b - a);
    corner(a - across, 0, along);
    corner(a + across, width, along);
    corner(b + across, width, end);
    corner(a - across, 0, along);
    corner(b + across, width, end);
    corner(b - across, 0, end);
    return 6;
}

// Whether points [from, to] lie on one straight line, going one way: the strip
// is then one quad from the first to the last, as its segments would draw it.
bool Straight(const LinePoints& points, size_t from, size_t to)
{
    constexpr float kOff = 1e-3f; // how far a point may stand off the line, in the line's units
    const glm::vec3 a = points[from], run = points[to] - a;
    const float length = glm::length(run);
    if (length < 1e-6f)
        return false;
    const glm::vec3 along = run / length;
    float reached = 0;
    for (size_t i = from + 1; i <= to; ++i) {
        const glm::vec3 d = points[i] - a;
        const float at = glm::dot(d, along);
        if (at < reached - kOff || glm::length(d - along * at) > kOff)
            return false;
        reached = std::max(reached, at);
    }
    return true;
}

// The box round chunk `chunk`'s points, up to its last segment's end.
LineStrips::Chunk ChunkBox(const LinePoints& points, size_t chunk, float half_width)
{
    const size_t from = chunk * LineStrips::kChunkPoints;
    const size_t to = std::min(from + LineStrips::kChunkPoints, points.size() - 1);
    LineStrips::Chunk c;
    c.low = c.high = points[from];
    for (size_t i = from + 1; i <= to; ++i) {
        c.low = glm::min(c.low, points[i]);
        c.high = glm::max(c.high, points[i]);
    }
    c.low -= glm::vec3(half_width);
    c.high += glm::vec3(half_width);
    return c;
}

} // namespace

LineStrips::~LineStrips()
{
    for (auto& [line, strip] : strips) {
        glDeleteBuffers(1, &strip.vbo);
        glDeleteVertexArrays(1, &strip.vao);
    }
}

void LineStrips::DropGone()
{
    for (auto it = strips.begin(); it != strips.end();) {
        if (it->second.line.Get()) {
            ++it;
            continue;
        }
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteVertexArrays(1, &it->second.vao);
        it = strips.erase(it);
    }
}

const LineStrips::Strip& LineStrips::Update(const LineRenderer& line)
{
    Strip& s = strips[&line];
    if (!s.vao)
        glGenVertexArrays(1, &s.vao);
    if (s.line.Get() != &line) { // new, or left by a line that had this address before
        s.line = &line;
        s.mark = {};
        s.chunks.clear();
        s.vertices = 0;
    }
    const LinePoints& points = line.points;
    s.built_from = s.built = 0;
    if (!points.ChangedSince(s.mark) && s.width == line.width)
        return s;

    // Only grown since: every chunk but the last one built stays as it is; that
    // one is built again with the new points (its last one may have moved, and
    // it may have stopped being straight).
    const size_t had = s.mark.count > 1 ? s.mark.count - 1 : 0; // segments
    const bool grown = had > 0 && s.width == line.width && points.UnchangedSince(s.mark) + 1 >= s.mark.count;
    const size_t first_chunk = grown ? (had - 1) / kChunkPoints : 0;
    const size_t from = first_chunk * kChunkPoints;
    const GLsizei cut = first_chunk < s.chunks.size() ? s.chunks[first_chunk].first : 0;
    float along = first_chunk < s.chunks.size() ? s.chunks[first_chunk].along : 0;
    s.chunks.resize(std::min(first_chunk, s.chunks.size()));

    const float half_width = line.width * 0.5f;
    scratch.clear();
    GLsizei vertex = cut;
    for (size_t start = from; start + 1 < points.size(); start += kChunkPoints) {
        const size_t end = std::min(start + kChunkPoints, points.size() - 1); // its last segment's end
        Chunk c = ChunkBox(points, start / kChunkPoints, half_width);
        c.first = vertex;
        c.along = along;
        if (Straight(points, start, end)) {
            vertex += Segment(points[start], points[end], half_width, along, scratch);
            along += glm::length(points[end] - points[start]);
        } else {
            for (size_t i = start; i < end; ++i) {
                vertex += Segment(points[i], points[i + 1], half_width, along, scratch);
                along += glm::length(points[i + 1] - points[i]);
            }
        }
        c.count = vertex - c.first;
        s.chunks.push_back(c);
    }

    if (vertex > s.capacity)
        Grow(s, vertex, cut);
    if (!scratch.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
        glBufferSubData(GL_ARRAY_BUFFER, cut * kStride,
                        static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data());
    }
    s.vertices = vertex;
    s.mark = points.Read();
    s.width = line.width;
    s.built_from = from;
    s.built = points.size() > from + 1 ? points.size() - 1 - from : 0;
    return s;
}

void LineStrips::Grow(Strip& s, GLsizei vertices, GLsizei keep)
{
    GLsizei capacity = std::max(s.capacity, kFirstCapacity);
    while (capacity < vertices)
        capacity *= 2;
    GLuint bigger = 0;
    glGenBuffers(1, &bigger);
    glBindBuffer(GL_COPY_WRITE_BUFFER, bigger);
    glBufferData(GL_COPY_WRITE_BUFFER, capacity * kStride, nullptr, GL_DYNAMIC_DRAW);
    if (keep > 0) {
        glBindBuffer(GL_COPY_READ_BUFFER, s.vbo);
        glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, keep * kStride);
    }
    glDeleteBuffers(1, &s.vbo);
    s.vbo = bigger;
    s.capacity = capacity;
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    gpu::MeshVertexLayout();
    glBindVertexArray(0);
}
