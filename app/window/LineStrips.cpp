#include "app/window/LineStrips.h"

#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace {

constexpr GLsizeiptr kStride = 8 * sizeof(float); // position, normal, uv
constexpr GLsizei kFirstCapacity = 6 * 256;       // vertices: a chunk's worth

// One segment as a flat quad across its direction, facing up, `half_width` to
// each side; a segment of no length gives nothing. Returns the vertices added.
GLsizei Segment(glm::vec3 a, glm::vec3 b, float half_width, std::vector<float>& v)
{
    const glm::vec3 up(0, 1, 0);
    glm::vec3 across = glm::cross(up, b - a);
    if (glm::length(across) < 1e-6f)
        return 0;
    across = glm::normalize(across) * half_width;
    auto corner = [&](glm::vec3 p, float s, float t) {
        v.insert(v.end(), {p.x, p.y, p.z, up.x, up.y, up.z, s, t});
    };
    corner(a - across, 0, 0);
    corner(a + across, 1, 0);
    corner(b + across, 1, 1);
    corner(a - across, 0, 0);
    corner(b + across, 1, 1);
    corner(b - across, 0, 1);
    return 6;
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

    // Only grown since: every segment but the last one built stays as it is.
    const size_t had = s.mark.count > 1 ? s.mark.count - 1 : 0;
    const bool grown = had > 0 && s.width == line.width && points.UnchangedSince(s.mark) + 1 >= s.mark.count;
    const size_t from = grown ? had - 1 : 0;
    const GLsizei cut = grown ? s.last_first : 0;
    // The chunk that segment is in is redone whole: its box takes in the new points.
    const size_t first_chunk = from / kChunkPoints;
    const GLint chunk_first = first_chunk < s.chunks.size() ? s.chunks[first_chunk].first : cut;
    s.chunks.resize(std::min(first_chunk, s.chunks.size()));

    const float half_width = line.width * 0.5f;
    scratch.clear();
    GLsizei vertex = cut;
    s.last_first = cut;
    for (size_t i = from; i + 1 < points.size(); ++i) {
        if (i / kChunkPoints == s.chunks.size()) {
            Chunk c = ChunkBox(points, i / kChunkPoints, half_width);
            c.first = i == from ? chunk_first : vertex;
            s.chunks.push_back(c);
        }
        s.last_first = vertex;
        vertex += Segment(points[i], points[i + 1], half_width, scratch);
        s.chunks.back().count = vertex - s.chunks.back().first;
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
