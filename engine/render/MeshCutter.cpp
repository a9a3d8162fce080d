#include "engine/render/MeshCutter.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Binder.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <unordered_map>

namespace MeshCutter {

namespace {

constexpr uint32_t kNone = UINT32_MAX;

using Point2 = glm::dvec2;

double Cross(Point2 a, Point2 b, Point2 c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Points of the plane closer than the cut's tolerance are one point: where a
// mesh's seams meet (a sphere's first and last column of vertices, worked out
// by different sums), the loop along the cut closes all the same.
class Welder
{
public:
    explicit Welder(float tolerance) : tolerance(tolerance) {}

    // Cells twice the tolerance across: a point within it of p lies in p's cell
    // or the neighbour on the side of the cell p is nearer, axis by axis.
    uint32_t Weld(glm::vec3 p)
    {
        const glm::vec3 scaled = p / (2 * tolerance);
        const glm::vec3 floor = glm::floor(scaled);
        const glm::ivec3 cell(floor),
            toward(glm::mix(glm::vec3(-1), glm::vec3(1),
                            glm::greaterThanEqual(scaled - floor, glm::vec3(0.5f))));
        for (int dx = 0; dx < 2; ++dx)
            for (int dy = 0; dy < 2; ++dy)
                for (int dz = 0; dz < 2; ++dz)
                    if (auto it = cells.find(Key(cell + glm::ivec3(dx, dy, dz) * toward)); it != cells.end())
                        for (uint32_t w : it->second)
                            if (glm::length(points[w] - p) <= tolerance)
                                return w;
        points.push_back(p);
        cells[Key(cell)].push_back(static_cast<uint32_t>(points.size() - 1));
        return static_cast<uint32_t>(points.size() - 1);
    }
    const std::vector<glm::vec3>& Points() const { return points; }

private:
    static uint64_t Key(glm::ivec3 c)
    {
        const auto part = [](int v) { return static_cast<uint64_t>(static_cast<uint32_t>(v) & 0x1fffff); };
        return part(c.x) | part(c.y) << 21 | part(c.z) << 42;
    }

    float tolerance;
    std::vector<glm::vec3> points;
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells;
};

// One piece being built.
// While it is built, its indices below the source's vertex count name source
// vertices, and those above, the vertices made for it (cut points, caps); the
// source vertices it uses are copied in one sweep at the end.
struct Side
{
    std::shared_ptr<Mesh> mesh; // its own vertices only, until Finish
    std::vector<uint8_t> used;  // by source vertex
    // Edges of its triangles that lie in the plane, as welded points, in winding order:
    // those not matched by the reverse edge are where the piece is open.
    std::vector<std::pair<uint32_t, uint32_t>> plane_edges;
    size_t triangles = 0;
};

// A hundred-thousandth of the mesh's size (at least of a metre), in one pass over it.
float ToleranceOf(const Mesh& mesh)
{
    glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (glm::vec3 p : mesh.positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const glm::vec3 extent = mesh.positions.empty() ? glm::vec3(0) : high - low;
    return 1e-5f * std::max({1.0f, extent.x, extent.y, extent.z});
}

class Cutter
{
public:
    Cutter(const Mesh& source, glm::vec3 point, glm::vec3 normal, size_t cap_sub_mesh)
        : src(source), point(point), normal(normal), cap_sub_mesh(cap_sub_mesh),
          has_normals(source.normals.size() == source.positions.size()),
          has_uvs(source.uvs.size() == source.positions.size()), tolerance(ToleranceOf(source)),
          welder(tolerance)
    {
        const size_t sub_meshes = std::max(source.sub_meshes.size(), cap_sub_mesh + 1);
        for (Side& s : sides) {
            s.mesh = std::make_shared<Mesh>(source.Name());
            s.mesh->sub_meshes.resize(sub_meshes);
            s.used.assign(source.positions.size(), 0);
            // Room for all of it on either side: growing a big mesh copies it over and over.
            for (size_t k = 0; k < source.sub_meshes.size(); ++k)
                s.mesh->sub_meshes[k].indices.reserve(source.sub_meshes[k].indices.size());
        }
    }

    Halves Run()
    {
        Classify();
        const auto count = static_cast<uint32_t>(src.positions.size());
        for (size_t s = 0; s < src.sub_meshes.size(); ++s) {
            const std::vector<uint32_t>& t = src.sub_meshes[s].indices;
            std::vector<uint32_t>* out[2] = {&sides[kBehind].mesh->sub_meshes[s].indices,
                                             &sides[kInFront].mesh->sub_meshes[s].indices};
            uint8_t* used[2] = {sides[kBehind].used.data(), sides[kInFront].used.data()};
            for (size_t i = 0; i + 2 < t.size(); i += 3) {
                const uint32_t a = t[i], b = t[i + 1], c = t[i + 2];
                if ((a >= count) | (b >= count) | (c >= count))
                    return {}; // past the vertices: no mesh to cut
                const int8_t g = sign[a];
                if (g != 0 && g == sign[b] && g == sign[c]) { // the common case, whole and clear of the plane
                    const int side = g > 0 ? kInFront : kBehind;
                    used[side][a] = used[side][b] = used[side][c] = 1;
                    out[side]->insert(out[side]->end(), {a, b, c});
                    ++sides[side].triangles;
                    continue;
                }
                Triangle(s, {a, b, c});
            }
        }
        if (sides[kBehind].triangles == 0 || sides[kInFront].triangles == 0)
            return {};
        Cap(sides[kBehind], normal);
        Cap(sides[kInFront], -normal);
        Finish(sides[kBehind]);
        Finish(sides[kInFront]);
        return {sides[kBehind].mesh, sides[kInFront].mesh};
    }

private:
    static constexpr int kBehind = 0, kInFront = 1;

    void Classify()
    {
        distance.resize(src.positions.size());
        sign.resize(src.positions.size());
        for (size_t i = 0; i < src.positions.size(); ++i) {
            const float d = glm::dot(normal, src.positions[i] - point);
            distance[i] = d;
            sign[i] = static_cast<int8_t>(d > tolerance ? 1 : d < -tolerance ? -1 : 0);
        }
    }

    uint32_t AddVertex(Side& s, glm::vec3 position, glm::vec3 n, glm::vec2 uv)
    {
        Mesh& m = *s.mesh;
        m.positions.push_back(position);
        if (has_normals)
            m.normals.push_back(n);
        if (has_uvs)
            m.uvs.push_back(uv);
        return static_cast<uint32_t>(src.positions.size() + m.positions.size() - 1);
    }

    static uint32_t Keep(Side& s, uint32_t v)
    {
        s.used[v] = 1;
        return v;
    }

    // The source vertices it uses first, then its own; its indices renumbered to match.
    void Finish(Side& s)
    {
        Mesh& m = *s.mesh;
        const size_t source_count = src.positions.size();
        std::vector<uint32_t> renumbered(source_count);
        size_t used = 0;
        for (uint8_t u : s.used)
            used += u;
        std::vector<glm::vec3> positions, normals;
        std::vector<glm::vec2> uvs;
        positions.reserve(used + m.positions.size());
        normals.reserve(has_normals ? positions.capacity() : 0);
        uvs.reserve(has_uvs ? positions.capacity() : 0);
        uint32_t kept = 0;
        for (size_t v = 0; v < source_count; ++v) {
            if (!s.used[v])
                continue;
            renumbered[v] = kept++;
            positions.push_back(src.positions[v]);
            if (has_normals)
                normals.push_back(src.normals[v]);
            if (has_uvs)
                uvs.push_back(src.uvs[v]);
        }
        positions.insert(positions.end(), m.positions.begin(), m.positions.end());
        normals.insert(normals.end(), m.normals.begin(), m.normals.end());
        uvs.insert(uvs.end(), m.uvs.begin(), m.uvs.end());
        const auto made = static_cast<uint32_t>(source_count);
        for (Mesh::SubMesh& sub : m.sub_meshes)
            for (uint32_t& i : sub.indices)
                i = i < made ? renumbered[i] : kept + (i - made);
        m.positions = std::move(positions);
        m.normals = std::move(normals);
        m.uvs = std::move(uvs);
    }

    // A vertex of either piece: a source vertex or a point where an edge crosses the plane.
    struct Corner
    {
        uint32_t index[2]; // in each piece (kNone where not made)
        uint32_t weld;     // the point, when it lies in the plane
    };

    Corner Source(uint32_t v, int side)
    {
        Corner c{{kNone, kNone}, kNone};
        c.index[side] = Keep(sides[side], v);
        if (sign[v] == 0) {
            uint32_t& w = source_weld.try_emplace(v, kNone).first->second;
            if (w == kNone)
                w = welder.Weld(src.positions[v]);
            c.weld = w;
        }
        return c;
    }

    Corner Crossing(uint32_t a, uint32_t b)
    {
        const uint64_t key = (static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
        if (auto found = crossings.find(key); found != crossings.end())
            return found->second;
        // From the lesser position to the greater, so an edge shared by two
        // triangles through different vertices gives the same point.
        const glm::vec3 pa = src.positions[a], pb = src.positions[b];
        if (std::tie(pb.x, pb.y, pb.z) < std::tie(pa.x, pa.y, pa.z))
            std::swap(a, b);
        const float t = distance[a] / (distance[a] - distance[b]);
        const glm::vec3 p = src.positions[a] + (src.positions[b] - src.positions[a]) * t;
        glm::vec3 n(0);
        if (has_normals) {
            n = src.normals[a] + (src.normals[b] - src.normals[a]) * t;
            const float length = glm::length(n);
            n = length > 0 ? n / length : src.normals[a];
        }
        const glm::vec2 uv = has_uvs ? src.uvs[a] + (src.uvs[b] - src.uvs[a]) * t : glm::vec2(0);
        Corner c{{AddVertex(sides[kBehind], p, n, uv), AddVertex(sides[kInFront], p, n, uv)}, welder.Weld(p)};
        crossings.emplace(key, c);
        return c;
    }

    void Emit(int side, size_t sub_mesh, const Corner& a, const Corner& b, const Corner& c)
    {
        Side& s = sides[side];
        auto& out = s.mesh->sub_meshes[sub_mesh].indices;
        out.insert(out.end(), {a.index[side], b.index[side], c.index[side]});
        ++s.triangles;
        const Corner* corners[] = {&a, &b, &c};
        for (int i = 0; i < 3; ++i) {
            const Corner& from = *corners[i];
            const Corner& to = *corners[(i + 1) % 3];
            if (from.weld != kNone && to.weld != kNone && from.weld != to.weld)
                s.plane_edges.emplace_back(from.weld, to.weld);
        }
    }

    void Triangle(size_t sub_mesh, std::array<uint32_t, 3> v)
    {
        const int g[3] = {sign[v[0]], sign[v[1]], sign[v[2]]};
        const bool front = g[0] > 0 || g[1] > 0 || g[2] > 0;
        const bool back = g[0] < 0 || g[1] < 0 || g[2] < 0;
        if (!front || !back) {
            int side = front ? kInFront : kBehind;
            if (!front && !back) { // in the plane: it closes the piece it faces away from
                const glm::vec3 face = glm::cross(src.positions[v[1]] - src.positions[v[0]],
                                                  src.positions[v[2]] - src.positions[v[0]]);
                side = glm::dot(face, normal) > 0 ? kBehind : kInFront;
            }
            Emit(side, sub_mesh, Source(v[0], side), Source(v[1], side), Source(v[2], side));
            return;
        }
        // Crossed: turn it (keeping its winding) so the vertex that decides the split comes first.
        int first = 0;
        if (g[0] * g[1] * g[2] == 0) {
            while (g[first] != 0)
                ++first;
        } else {
            while (g[first] == g[(first + 1) % 3] || g[first] == g[(first + 2) % 3])
                ++first;
        }
        const uint32_t a = v[first], b = v[(first + 1) % 3], c = v[(first + 2) % 3];
        const auto side_of = [&](uint32_t vertex) { return sign[vertex] > 0 ? kInFront : kBehind; };
        if (sign[a] == 0) { // a in the plane, b and c either side of it
            const Corner m = Crossing(b, c);
            Emit(side_of(b), sub_mesh, Source(a, side_of(b)), Source(b, side_of(b)), m);
            Emit(side_of(c), sub_mesh, Source(a, side_of(c)), m, Source(c, side_of(c)));
            return;
        }
        // a alone on its side: one triangle there, a quad of two on the other.
        const Corner ab = Crossing(a, b), ca = Crossing(c, a);
        const int lone = side_of(a), other = 1 - lone;
        Emit(lone, sub_mesh, Source(a, lone), ab, ca);
        const Corner bb = Source(b, other), cc = Source(c, other);
        Emit(other, sub_mesh, ab, bb, cc);
        Emit(other, sub_mesh, ab, cc, ca);
    }

    // Closes the piece where it is open along the plane, with faces towards `outward`.
    void Cap(Side& side, glm::vec3 outward);

    const Mesh& src;
    glm::vec3 point, normal;
    size_t cap_sub_mesh;
    bool has_normals, has_uvs;
    float tolerance; // how near the plane a point counts as on it
    Welder welder;
    std::vector<float> distance;
    std::vector<int8_t> sign;
    Side sides[2];
    std::unordered_map<uint64_t, Corner> crossings;
    std::unordered_map<uint32_t, uint32_t> source_weld;
};

// The loops along which a piece is open, walked the way its cap winds: every
// plane edge not matched by its reverse, turned round. Chains that do not close
// (an open mesh) are dropped.
std::vector<std::vector<uint32_t>> OpenLoops(const std::vector<std::pair<uint32_t, uint32_t>>& plane_edges)
{
    std::unordered_map<uint64_t, int> count;
    const auto key = [](uint32_t from, uint32_t to) { return (static_cast<uint64_t>(from) << 32) | to; };
    for (const auto& [from, to] : plane_edges) {
        if (auto reverse = count.find(key(to, from)); reverse != count.end() && reverse->second > 0)
            --reverse->second;
        else
            ++count[key(from, to)];
    }
    std::vector<std::pair<uint32_t, uint32_t>> edges; // cap edges: from -> to
    for (const auto& [k, n] : count)
        for (int i = 0; i < n; ++i)
            edges.emplace_back(static_cast<uint32_t>(k), static_cast<uint32_t>(k >> 32));
    std::sort(edges.begin(), edges.end());
    std::vector<bool> used(edges.size(), false);
    const auto next_edge = [&](uint32_t from) -> size_t {
        auto it = std::lower_bound(edges.begin(), edges.end(), std::pair<uint32_t, uint32_t>(from, 0));
        for (; it != edges.end() && it->first == from; ++it)
            if (!used[static_cast<size_t>(it - edges.begin())])
                return static_cast<size_t>(it - edges.begin());
        return edges.size();
    };
    std::vector<std::vector<uint32_t>> loops;
    for (size_t start = 0; start < edges.size(); ++start) {
        if (used[start])
            continue;
        std::vector<uint32_t> loop{edges[start].first};
        used[start] = true;
        uint32_t at = edges[start].second;
        bool closed = false;
        while (true) {
            if (at == loop.front()) {
                closed = true;
                break;
            }
            const size_t e = next_edge(at);
            if (e == edges.size())
                break;
            loop.push_back(at);
            used[e] = true;
            at = edges[e].second;
        }
        if (closed && loop.size() >= 3)
            loops.push_back(std::move(loop));
    }
    return loops;
}

double SignedArea(const std::vector<Point2>& p, const std::vector<uint32_t>& loop)
{
    double area = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Point2 a = p[loop[i]], b = p[loop[(i + 1) % loop.size()]];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

bool Inside(const std::vector<Point2>& p, const std::vector<uint32_t>& loop, Point2 q)
{
    bool in = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const Point2 a = p[loop[i]], b = p[loop[j]];
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

bool SegmentsCross(Point2 a, Point2 b, Point2 c, Point2 d)
{
    const double d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Joins a hole into the outline around it by a pair of edges from the hole's
// rightmost point to the nearest outline point it can see, so one ear-clipped
// polygon covers both.
void Bridge(const std::vector<Point2>& p, std::vector<uint32_t>& outline, const std::vector<uint32_t>& hole,
            const std::vector<std::vector<uint32_t>>& other_holes)
{
    size_t m = 0;
    for (size_t i = 1; i < hole.size(); ++i)
        if (p[hole[i]].x > p[hole[m]].x)
            m = i;
    const Point2 from = p[hole[m]];
    const auto blocked = [&](const std::vector<uint32_t>& loop, Point2 to) {
        for (size_t i = 0; i < loop.size(); ++i)
            if (SegmentsCross(from, to, p[loop[i]], p[loop[(i + 1) % loop.size()]]))
                return true;
        return false;
    };
    std::vector<size_t> order(outline.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return glm::length(p[outline[a]] - from) < glm::length(p[outline[b]] - from);
    });
    size_t to = order.front();
    for (size_t candidate : order) {
        const Point2 target = p[outline[candidate]];
        bool clear = !blocked(outline, target) && !blocked(hole, target);
        for (const auto& other : other_holes)
            clear = clear && !blocked(other, target);
        if (clear) {
            to = candidate;
            break;
        }
    }
    std::vector<uint32_t> joined(outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    for (size_t i = 0; i <= hole.size(); ++i)
        joined.push_back(hole[(m + i) % hole.size()]);
    joined.insert(joined.end(), outline.begin() + static_cast<std::ptrdiff_t>(to), outline.end());
    outline = std::move(joined);
}

// Triangulates a counter-clockwise polygon (it may touch itself where holes
// were bridged in) by clipping ears.
//
// Corners in line with their neighbours (a cut across a mesh's flat side meets
// each of its triangles' edges) are set aside first and put back at the end, on
// the edge they lie on, by splitting its triangle into a fan: a cap must meet
// the piece's side at every one of its points, or it leaves a crack. Then only
// reflex corners can lie in an ear, and a corner once convex stays so: a convex
// outline is clipped in linear time.
void EarClip(const std::vector<Point2>& p, const std::vector<uint32_t>& polygon, double collinear,
             std::vector<std::array<uint32_t, 3>>& out)
{
    const size_t n = polygon.size();
    if (n < 3)
        return;
    std::vector<size_t> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    const auto at = [&](size_t i) { return p[polygon[i]]; };
    std::vector<bool> removed(n, false), reflex(n, false);
    const auto unlink = [&](size_t i) {
        removed[i] = true;
        next[prev[i]] = next[i];
        prev[next[i]] = prev[i];
    };
    // In line and going straight on (not a spike back where it came from).
    const auto in_line = [&](size_t i) {
        const Point2 a = at(prev[i]), b = at(i), c = at(next[i]);
        return std::abs(Cross(a, b, c)) <= collinear && glm::dot(b - a, c - b) > 0;
    };
    std::vector<std::vector<size_t>> on_edge(
        n); // set-aside corners, in order, by the corner their edge starts at
    size_t remaining = n;
    for (size_t i = 0, seen = 0; seen < n && remaining > 3; ++seen, i = (i + 1) % n) {
        if (removed[i] || !in_line(i))
            continue;
        std::vector<size_t>& carried = on_edge[prev[i]];
        carried.push_back(i);
        carried.insert(carried.end(), on_edge[i].begin(), on_edge[i].end());
        on_edge[i].clear();
        unlink(i);
        --remaining;
    }

    std::vector<size_t> edge_to = next; // the outline's edges, as clipping leaves them
    std::vector<size_t> reflex_list;
    for (size_t i = 0; i < n; ++i)
        if (!removed[i] && Cross(at(prev[i]), at(i), at(next[i])) < -collinear) {
            reflex[i] = true;
            reflex_list.push_back(i);
        }
    const auto is_ear = [&](size_t a, size_t b, size_t c) {
        const Point2 pa = at(a), pb = at(b), pc = at(c);
        for (size_t r : reflex_list) {
            if (removed[r] || !reflex[r] || r == a || r == b || r == c)
                continue;
            const Point2 q = at(r);
            if (q == pa || q == pb || q == pc)
                continue;
            if (Cross(pa, pb, q) >= 0 && Cross(pb, pc, q) >= 0 && Cross(pc, pa, q) >= 0)
                return false;
        }
        return true;
    };
    const auto update = [&](size_t i) {
        if (reflex[i] && Cross(at(prev[i]), at(i), at(next[i])) > collinear)
            reflex[i] = false;
    };
    std::vector<std::array<size_t, 3>> triangles;
    size_t i = 0;
    while (removed[i])
        ++i;
    size_t misses = 0;
    while (remaining > 3) {
        const size_t a = prev[i], c = next[i];
        const double area = Cross(at(a), at(i), at(c));
        const bool ear = area > collinear && is_ear(a, i, c);
        if (!ear && misses <= remaining) {
            i = c;
            ++misses;
            continue;
        }
        if (ear) // else no ear is left (rounding, or a loop that crosses itself): cut on regardless
            triangles.push_back({a, i, c});
        unlink(i);
        update(a);
        update(c);
        --remaining;
        misses = 0;
        i = c;
    }
    if (Cross(at(prev[i]), at(i), at(next[i])) > collinear)
        triangles.push_back({prev[i], i, next[i]});

    // Each outline edge is in one triangle, the way the outline runs; the
    // corners set aside on it go back in as a fan from the triangle's third.
    const auto carrying = [&](const std::array<size_t, 3>& t) {
        size_t e = 0;
        while (e < 3 && (on_edge[t[e]].empty() || edge_to[t[e]] != t[(e + 1) % 3]))
            ++e;
        return e;
    };
    std::vector<std::array<size_t, 3>> pending;
    for (const auto& t : triangles) {
        pending.push_back(t);
        while (!pending.empty()) {
            const std::array<size_t, 3> piece = pending.back();
            pending.pop_back();
            const size_t e = carrying(piece);
            if (e == 3) {
                out.push_back({polygon[piece[0]], polygon[piece[1]], polygon[piece[2]]});
                continue;
            }
            const size_t from = piece[e], to = piece[(e + 1) % 3], apex = piece[(e + 2) % 3];
            const std::vector<size_t> points = std::move(on_edge[from]);
            on_edge[from].clear();
            size_t last = from;
            for (size_t q : points) {
                edge_to[last] = q;
                pending.push_back({last, q, apex});
                last = q;
            }
            edge_to[last] = to;
            pending.push_back({last, to, apex});
        }
    }
}

void Cutter::Cap(Side& side, glm::vec3 outward)
{
    std::vector<std::vector<uint32_t>> loops = OpenLoops(side.plane_edges);
    if (loops.empty())
        return;
    // The plane's own axes, turned so that counter-clockwise is round `outward`.
    const glm::vec3 u = glm::normalize(std::abs(outward.x) < 0.9f ? glm::cross(glm::vec3(1, 0, 0), outward)
                                                                  : glm::cross(glm::vec3(0, 1, 0), outward));
    const glm::vec3 v = glm::cross(outward, u);
    const std::vector<glm::vec3>& weld_points = welder.Points();
    std::vector<Point2> flat(weld_points.size());
    Point2 low(std::numeric_limits<double>::max()), high(std::numeric_limits<double>::lowest());
    for (const auto& loop : loops)
        for (uint32_t w : loop) {
            const glm::vec3 d = weld_points[w] - point;
            flat[w] = {glm::dot(d, u), glm::dot(d, v)};
            low = glm::min(low, flat[w]);
            high = glm::max(high, flat[w]);
        }
    const double size = std::max({high.x - low.x, high.y - low.y, 1e-9});
    const double collinear = 1e-9 * size * size; // rounding's, for points in line on one flat side

    std::vector<std::vector<uint32_t>> outlines, holes;
    std::vector<double> outline_area;
    for (auto& loop : loops) {
        const double area = SignedArea(flat, loop);
        if (area > collinear) {
            outline_area.push_back(area);
            outlines.push_back(std::move(loop));
        } else if (area < -collinear) {
            holes.push_back(std::move(loop));
        }
    }
    // Each hole into the smallest outline around it; rightmost holes first, so
    // the bridges of later ones see those already in.
    std::vector<std::vector<std::vector<uint32_t>>> holes_of(outlines.size());
    for (auto& hole : holes) {
        size_t best = outlines.size();
        for (size_t o = 0; o < outlines.size(); ++o)
            if (Inside(flat, outlines[o], flat[hole.front()]) &&
                (best == outlines.size() || outline_area[o] < outline_area[best]))
                best = o;
        if (best < outlines.size())
            holes_of[best].push_back(std::move(hole));
    }
    std::vector<std::array<uint32_t, 3>> triangles;
    for (size_t o = 0; o < outlines.size(); ++o) {
        auto& inner = holes_of[o];
        const auto right = [&](const std::vector<uint32_t>& loop) {
            double x = std::numeric_limits<double>::lowest();
            for (uint32_t w : loop)
                x = std::max(x, flat[w].x);
            return x;
        };
        std::sort(inner.begin(), inner.end(),
                  [&](const auto& a, const auto& b) { return right(a) > right(b); });
        for (size_t h = 0; h < inner.size(); ++h) {
            const std::vector<std::vector<uint32_t>> later(inner.begin() + static_cast<std::ptrdiff_t>(h) + 1,
                                                           inner.end());
            Bridge(flat, outlines[o], inner[h], later);
        }
        EarClip(flat, outlines[o], collinear, triangles);
    }

    std::unordered_map<uint32_t, uint32_t> cap_vertex;
    auto& out = side.mesh->sub_meshes[cap_sub_mesh].indices;
    for (const auto& t : triangles)
        for (uint32_t w : t) {
            auto [it, added] = cap_vertex.try_emplace(w, 0);
            if (added) {
                const glm::vec2 uv((flat[w] - low) / size);
                it->second = AddVertex(side, weld_points[w], outward, uv);
            }
            out.push_back(it->second);
        }
}

// A collider of the piece's kind, fitted round `mesh`.
void Fit(Collider& c, const Mesh& mesh)
{
    const glm::vec3 low = mesh.BoundsMin(), high = mesh.BoundsMax();
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
        box->Enclose(low, high);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
        sphere->center = (low + high) * 0.5f;
        sphere->radius = glm::length(high - low) * 0.5f;
    } else if (auto* hull = dynamic_cast<MeshCollider*>(&c)) {
        hull->points = mesh.positions;
    }
}

void CopyCollider(const Collider& from, GameObject& to, const Mesh& mesh)
{
    Collider* made = nullptr;
    if (dynamic_cast<const BoxCollider*>(&from))
        made = &to.AddComponent<BoxCollider>();
    else if (dynamic_cast<const SphereCollider*>(&from))
        made = &to.AddComponent<SphereCollider>();
    else if (dynamic_cast<const MeshCollider*>(&from))
        made = &to.AddComponent<MeshCollider>();
    if (!made)
        return;
    made->is_trigger = from.is_trigger;
    Fit(*made, mesh);
    made->SetEnabled(from.Enabled());
}

// The sub-mesh the caps go into: the one already showing the cap material (an
// earlier cut's), or a new one after the last, which the materials list is
// stretched to reach.
size_t CapSubMesh(const Mesh& mesh, std::vector<std::shared_ptr<Material>>& materials,
                  const std::shared_ptr<Material>& cap_material)
{
    for (size_t i = 0; i < mesh.sub_meshes.size() && i < materials.size(); ++i)
        if (materials[i] == cap_material)
            return i;
    const size_t cap = mesh.sub_meshes.size();
    const std::shared_ptr<Material> last = materials.empty() ? nullptr : materials.back();
    materials.resize(std::max(materials.size(), cap), last);
    materials.resize(cap + 1);
    materials[cap] = cap_material;
    return cap;
}

bool IndicesInRange(const Mesh& mesh)
{
    for (const Mesh::SubMesh& s : mesh.sub_meshes)
        for (uint32_t i : s.indices)
            if (i >= mesh.positions.size())
                return false;
    return true;
}

} // namespace

Pieces Cut(GameObject& victim, glm::vec3 anchor, glm::vec3 normal,
           const std::shared_ptr<Material>& cap_material)
{
    Pieces pieces{&victim, nullptr};
    MeshRenderer* renderer = victim.GetComponent<MeshRenderer>();
    if (!renderer || !renderer->mesh) {
        Log::Warning("{} cannot be cut: it shows no mesh", victim.Path());
        return pieces;
    }
    const Transform& t = victim.Transform();
    // The plane in the object's own space; normals turn by the inverse transpose.
    const glm::vec3 local_anchor = t.InverseTransformPoint(anchor);
    const glm::vec3 local_normal = glm::transpose(glm::mat3(t.LocalToWorld())) * normal;
    const float length = glm::length(local_normal);
    if (!(length > 0) || !std::isfinite(length) || !std::isfinite(glm::dot(local_anchor, local_anchor))) {
        Log::Warning("{} cannot be cut: the cutting plane has no direction", victim.Path());
        return pieces;
    }
    std::vector<std::shared_ptr<Material>> materials = renderer->materials;
    const size_t cap = CapSubMesh(*renderer->mesh, materials, cap_material);
    Halves halves = CutMesh(*renderer->mesh, local_anchor, local_normal, cap);
    if (!halves) {
        if (!IndicesInRange(*renderer->mesh))
            Log::Warning("{} cannot be cut: its mesh {} has triangles past its vertices", victim.Path(),
                         renderer->mesh->Name());
        return pieces;
    }

    GameObject* parent = victim.Parent();
    GameObject& second =
        parent ? parent->CreateChild(victim.Name()) : victim.Scene().CreateObject(victim.Name());
    second.Transform().SetLocalPosition(t.LocalPosition());
    second.Transform().SetLocalRotation(t.LocalRotation());
    second.Transform().SetLocalScale(t.LocalScale());
    second.SetTag(victim.Tag());
    second.SetLayer(victim.Layer());
    MeshRenderer& shown = second.AddComponent<MeshRenderer>();
    shown.mesh = halves.in_front;
    shown.materials = materials;
    shown.cast_shadows = renderer->cast_shadows;
    shown.SetEnabled(renderer->Enabled());
    renderer->mesh = halves.behind;
    renderer->materials = std::move(materials);

    for (Collider* c : victim.GetComponents<Collider>()) {
        CopyCollider(*c, second, *halves.in_front);
        Fit(*c, *halves.behind);
        c->ShapeChanged();
    }
    if (RigidBody* body = victim.GetComponent<RigidBody>()) {
        // The mass shared by volume; the cut-off part moves on as the whole did.
        const float behind = std::abs(Volume(*halves.behind)), in_front = std::abs(Volume(*halves.in_front));
        const float share = behind + in_front > 0 ? in_front / (behind + in_front) : 0.5f;
        RigidBody& split = second.AddComponent<RigidBody>();
        split.mass = body->mass * share;
        body->mass -= split.mass;
        split.is_kinematic = body->is_kinematic;
        split.use_gravity = body->use_gravity;
        split.linear_damping = body->linear_damping;
        split.angular_damping = body->angular_damping;
        split.friction = body->friction;
        split.no_collide_group = body->no_collide_group;
        split.SetVelocity(body->Velocity());
        split.SetAngularVelocity(body->AngularVelocity());
    }
    second.SetActive(victim.ActiveSelf());
    pieces.second = &second;
    return pieces;
}

Halves CutMesh(const Mesh& mesh, glm::vec3 point, glm::vec3 normal, size_t cap_sub_mesh)
{
    const float length = glm::length(normal);
    if (!(length > 0) || !std::isfinite(length))
        return {};
    return Cutter(mesh, point, normal / length, cap_sub_mesh).Run();
}

float Volume(const Mesh& mesh)
{
    double volume = 0;
    for (const Mesh::SubMesh& s : mesh.sub_meshes)
        for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
            const glm::dvec3 a = mesh.positions[s.indices[i]], b = mesh.positions[s.indices[i + 1]],
                             c = mesh.positions[s.indices[i + 2]];
            volume += glm::dot(a, glm::cross(b, c));
        }
    return static_cast<float>(volume / 6);
}

} // namespace MeshCutter
