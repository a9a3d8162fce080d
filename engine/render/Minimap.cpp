#include "engine/render/Minimap.h"

#include "engine/reflect/Binder.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <optional>

void Minimap::Bind(Binder<Minimap>& b)
{
    b.Field("target", &Minimap::target)
        .Field("height", &Minimap::height)
        .Field("view_size", &Minimap::view_size)
        .Field("marker", &Minimap::marker)
        .Field("marker_size", &Minimap::marker_size)
        .Field("street_names", &Minimap::street_names)
        .Field("label_size", &Minimap::label_size);
}

float Minimap::MarkerTurn() const
{
    const GameObject* shown = target.Get();
    if (!shown)
        return 0;
    const glm::vec3 ahead = shown->Transform().Forward();
    // East is to the right of north on the map, so a turn toward it is clockwise.
    return std::abs(ahead.x) + std::abs(ahead.z) > 1e-6f ? glm::degrees(std::atan2(ahead.x, ahead.z)) : 0;
}

// Labels: each road is a centre line; a name's place is a distance t along it
// from the road's middle. The places open to it keep the whole name inside the
// circle and on the road, out of open stretches round each crossing and round
// the marker; the best is the open place nearest the target's own t, which is
// that t or an end of the range or of a stretch. A town has a handful of roads,
// so each road's stretches are worked out again wherever they are needed.
namespace {

struct Road
{
    const std::string* name;
    glm::vec2 centre, along; // along: a unit vector, the way the name reads
    float half_length, half_width;
};

glm::vec2 Flat(glm::vec3 v)
{
    return {v.x, v.z};
}

float Cross(glm::vec2 a, glm::vec2 b)
{
    return a.x * b.y - a.y * b.x;
}

std::optional<Road> RoadOf(const GameObject& o)
{
    const glm::mat4& world = o.Transform().LocalToWorld();
    const glm::vec2 x = Flat(world[0]), z = Flat(world[2]);
    if (!o.ActiveSelf() || glm::length(x) < 1e-3f)
        return std::nullopt;
    glm::vec2 along = glm::normalize(x);
    // Names read eastward, or northward on a road that runs north-south.
    if (along.x < -1e-3f || (std::abs(along.x) <= 1e-3f && along.y < 0))
        along = -along;
    return Road{&o.Name(), Flat(world[3]), along, glm::length(x) / 2, glm::length(z) / 2};
}

} // namespace

void Minimap::Labels(float radius, const std::function<float(const std::string&)>& width,
                     std::vector<Label>& labels) const
{
    labels.clear();
    const GameObject* shown = target.Get();
    const GameObject* names = street_names.Get();
    if (!shown || !names || label_size <= 0)
        return;
    const glm::vec2 at = Flat(shown->Transform().Position()), ahead = Flat(shown->Transform().Forward());
    const float half_height = label_size / 2, gap = label_size / 4;
    const float marker_reach = marker_size * 0.4f; // the arrow fills four fifths of its picture
    for (size_t i = 0; i < names->ChildCount(); ++i) {
        const std::optional<Road> found = RoadOf(names->Child(i));
        if (!found)
            continue;
        const Road& road = *found;
        const float half = width(*road.name) * label_size / 2;
        const glm::vec2 across(-road.along.y, road.along.x);
        const float own = glm::dot(at - road.centre, road.along);
        const float off = std::abs(glm::dot(at - road.centre, across));
        const float room = radius * radius - (off + half_height) * (off + half_height);
        if (room <= 0)
            continue;
        const float spread = std::sqrt(room) - half; // the name's far corners on the circle
        const float low = std::max(own - spread, half - road.half_length);
        const float high = std::min(own + spread, road.half_length - half);
        if (low > high)
            continue;
        // Calls `stretch(from, to)` for each open stretch the name's middle keeps out of.
        auto kept_out = [&](auto&& stretch) {
            for (size_t j = 0; j < names->ChildCount(); ++j) {
                const std::optional<Road> other = j == i ? std::nullopt : RoadOf(names->Child(j));
                const float turn = other ? Cross(road.along, other->along) : 0;
                if (std::abs(turn) < 1e-3f)
                    continue; // itself, or alongside
                const glm::vec2 between = other->centre - road.centre;
                const float t = Cross(between, other->along) / turn, u = Cross(between, road.along) / turn;
                if (std::abs(t) > road.half_length + other->half_width ||
                    std::abs(u) > other->half_length + road.half_width)
                    continue; // they do not meet
                const float clear = other->half_width / std::abs(turn) + gap + half;
                stretch(t - clear, t + clear);
            }
            if (off < marker_reach + half_height)
                stretch(own - marker_reach - gap - half, own + marker_reach + gap + half);
        };
        auto open = [&](float t) {
            bool inside = t >= low && t <= high;
            kept_out([&](float from, float to) { inside = inside && !(t > from && t < to); });
            return inside;
        };
        // Of two places as near, the one the target heads for.
        const float heading = glm::dot(ahead, road.along);
        std::optional<float> best;
        auto consider = [&](float t) {
            if (!open(t))
                return;
            const float nearer = best ? std::abs(*best - own) - std::abs(t - own) : 1;
            if (nearer > 1e-3f || (nearer > -1e-3f && (t - *best) * heading > 0))
                best = t;
        };
        consider(own);
        consider(low);
        consider(high);
        kept_out([&](float from, float to) {
            consider(from);
            consider(to);
        });
        if (best)
            labels.push_back({road.name, road.centre + road.along * *best, road.along});
    }
}
