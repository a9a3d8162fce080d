/*
 * Plans a drive over a grid of straight roads as a cheapest-path search. Route snaps both places
 * to a road, a way and a distance along it, Search finds the crossings to pass, and Points turns
 * them into positions in the right-hand lanes. A road is one number, streets first and avenues
 * after them, so the helpers can treat both kinds alike. The road lists are filled once by the
 * constructor, and planning only reads them.
 */
#include "app/autoplay/RoadGraph.h"

#include "engine/core/EngineError.h"
#include "engine/io/FieldJson.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <glm/geometric.hpp>
#include <limits>
#include <map>
#include <queue>
#include <sstream>

namespace {

// Added to the metres driven when comparing ways: 200 m with two turns costs 240 and loses to 215
// m with one turn, which costs 235.
constexpr float kTurnCost = 20;    // m: a turn is worth a little way round
constexpr float kCornerReach = 7;  // m before and after a crossing's middle where a turn begins and ends
constexpr float kRunOut = 15;      // m of lane past the goal, to steer by while stopping
constexpr float kNearestStart = 4; // m: a crossing closer ahead than this is passed already

} // namespace

RoadGraph RoadGraph::Load(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in)
        throw EngineError("cannot read the road data " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    try {
        // A missing field or one of the wrong type throws here too, so the catch below reports it
        // with the file's name.
        const nlohmann::json j = ParseJsonText(text.str(), 4);
        return RoadGraph(j.at("streets_z").get<std::vector<float>>(),
                         j.at("avenues_x").get<std::vector<float>>(), j.at("lane_offset").get<float>());
    } catch (const std::exception& e) {
        throw EngineError(file.string() + ": not road data (" + e.what() + ")");
    }
}

RoadGraph::RoadGraph(std::vector<float> streets_z, std::vector<float> avenues_x, float lane_offset)
    : streets(std::move(streets_z)), avenues(std::move(avenues_x)), lane(lane_offset)
{
    // Road numbers are positions in these sorted lists, so they follow the coordinates and not the
    // order in the file.
    std::sort(streets.begin(), streets.end());
    std::sort(avenues.begin(), avenues.end());
    // Both lists need an entry: CrossingAt picks the nearest crossing road without checking that
    // there is one.
    if (streets.empty() || avenues.empty())
        throw EngineError("road data without streets or avenues");
}

glm::vec2 RoadGraph::Point(int road, int way, float at) const
{
    // Right of east is south, right of north is east.
    if (IsStreet(road))
        return {at, streets[static_cast<size_t>(road)] - static_cast<float>(way) * lane};
    // With an avenue at x = 50 and a lane offset of 2, driving north (+1) runs at x = 52 and
    // driving south at x = 48.
    return {avenues[static_cast<size_t>(road) - streets.size()] + static_cast<float>(way) * lane, at};
}

RoadGraph::Lane RoadGraph::Snap(glm::vec2 place, glm::vec2 heading) const
{
    // The larger part of the heading picks the kind of road; an exact diagonal counts as along x.
    // A heading of (0.9, -0.4) looks only at streets, going east.
    const bool along_x = std::abs(heading.x) >= std::abs(heading.y);
    Lane best{0, 1, 0};
    float nearest = std::numeric_limits<float>::max();
    const std::vector<float>& lines = along_x ? streets : avenues;
    for (size_t k = 0; k < lines.size(); ++k) {
        // Measured to the road's centre line, so the side the place is on doesn't matter: the way
        // comes from the heading alone.
        const float off = std::abs((along_x ? place.y : place.x) - lines[k]);
        if (off < nearest) {
            nearest = off;
            best.road = static_cast<int>(along_x ? k : streets.size() + k);
        }
    }
    best.way = (along_x ? heading.x : heading.y) >= 0 ? 1 : -1;
    best.at = along_x ? place.x : place.y;
    return best;
}

RoadGraph::Crossing RoadGraph::CrossingAt(int road, float at) const
{
    // The road and way stay 0 here. Search fills them in before using the crossing as a key, since
    // they are part of its ordering.
    Crossing out{};
    const std::vector<float>& on = CrossingsOn(road);
    const auto k = std::min_element(on.begin(), on.end(),
                                    [at](float a, float b) { return std::abs(a - at) < std::abs(b - at); }) -
                   on.begin();
    if (IsStreet(road)) {
        out.street = road;
        out.avenue = static_cast<int>(k);
    } else {
        out.avenue = road - static_cast<int>(streets.size());
        out.street = static_cast<int>(k);
    }
    return out;
}

float RoadGraph::Along(const Crossing& s, int road) const
{
    // A street's axis is x, which is where the avenue crosses it, and the other way round.
    return IsStreet(road) ? avenues[static_cast<size_t>(s.avenue)] : streets[static_cast<size_t>(s.street)];
}

int RoadGraph::RoadOf(const Crossing& s, bool street) const
{
    return street ? s.street : static_cast<int>(streets.size()) + s.avenue;
}

float RoadGraph::NextCrossing(int road, int way, float here) const
{
    float next = std::numeric_limits<float>::max();
    for (float c : CrossingsOn(road)) {
        // Multiplying by the way makes distances ahead positive in either direction. The 1 m
        // margin passes over the crossing being stood on.
        const float d = static_cast<float>(way) * (c - here);
        if (d > 1 && d < next)
            next = d;
    }
    return next;
}

std::optional<float> RoadGraph::GoalAhead(int road, int way, float here, const Lane& goal) const
{
    // On this road this way, ahead of the crossing and short of the next.
    if (road != goal.road || way != goal.way)
        return std::nullopt;
    const float ahead = static_cast<float>(way) * (goal.at - here);
    for (float c : CrossingsOn(road)) {
        // A crossing in between rules the goal out at this step; the search reaches it later from
        // that nearer crossing.
        const float d = static_cast<float>(way) * (c - here);
        if (d > 0 && d < ahead)
            return std::nullopt;
    }
    if (ahead > 0)
        return ahead;
    return std::nullopt;
}

std::optional<std::vector<RoadGraph::Crossing>> RoadGraph::Search(const Lane& start, const Lane& goal) const
{
    struct Best
    {
        float cost = std::numeric_limits<float>::max();
        Crossing from{};
        bool has_from = false;
    };
    std::map<Crossing, Best> best;
    using Item = std::pair<float, Crossing>;
    // priority_queue puts the largest on top, so the comparison is reversed to take the cheapest
    // first.
    auto later = [](const Item& a, const Item& b) { return a.first > b.first; };
    std::priority_queue<Item, std::vector<Item>, decltype(later)> open(later);

    float finish_cost = std::numeric_limits<float>::max();
    std::optional<Crossing> finish_from;
    bool direct = false;
    // Straight there, on the same road and way, the goal ahead.
    if (start.road == goal.road && start.way == goal.way &&
        static_cast<float>(start.way) * (goal.at - start.at) > kNearestStart) {
        // Covers a goal before the first crossing, which the loop below can't find because it
        // looks for the goal only from crossings.
        finish_cost = std::abs(goal.at - start.at);
        direct = true;
    }
    // The nearest crossing ahead starts the search: the rest are reached through it.
    float first = std::numeric_limits<float>::max();
    for (float c : CrossingsOn(start.road)) {
        const float ahead = static_cast<float>(start.way) * (c - start.at);
        if (ahead >= kNearestStart && ahead < first)
            first = ahead;
    }
    if (first < std::numeric_limits<float>::max()) {
        Crossing s = CrossingAt(start.road, start.at + static_cast<float>(start.way) * first);
        s.road = start.road;
        s.way = start.way;
        best[s].cost = first;
        open.push({first, s});
    }
    while (!open.empty()) {
        const auto [cost, s] = open.top();
        open.pop();
        // A crossing is queued again when a cheaper way to it turns up, so the older, dearer entry
        // is dropped here. One that already costs as much as the best finish can't improve on it.
        if (cost > best[s].cost || cost >= finish_cost)
            continue;
        for (const bool street : {true, false}) {
            const int road = RoadOf(s, street);
            for (const int way : {1, -1}) {
                if (road == s.road && way == -s.way)
                    continue; // no turning back
                const float here = Along(s, road);
                const float turn = road == s.road ? 0 : kTurnCost;
                const std::optional<float> ahead = GoalAhead(road, way, here, goal);
                // Finding the goal doesn't end the search: a crossing still queued may lead there
                // for less.
                if (ahead && cost + turn + *ahead < finish_cost) {
                    finish_cost = cost + turn + *ahead;
                    finish_from = s;
                    direct = false;
                }
                const float next = NextCrossing(road, way, here);
                if (next == std::numeric_limits<float>::max())
                    continue;
                Crossing n = CrossingAt(road, here + static_cast<float>(way) * next);
                n.road = road;
                n.way = way;
                Best& b = best[n];
                if (cost + turn + next < b.cost) {
                    b = {cost + turn + next, s, true};
                    open.push({b.cost, n});
                }
            }
        }
    }
    // Happens, for example, when no crossing lies ahead of the start and the goal isn't straight
    // on.
    if (!direct && !finish_from)
        return std::nullopt;

    std::vector<Crossing> chain;
    if (!direct)
        for (std::optional<Crossing> s = finish_from; s;) {
            // Walks back from the last crossing to the first, which has no predecessor, hence the
            // reversal afterwards.
            chain.push_back(*s);
            const Best& b = best[*s];
            s = b.has_from ? std::optional<Crossing>(b.from) : std::nullopt;
        }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

std::vector<glm::vec2> RoadGraph::Points(glm::vec2 from, const std::vector<Crossing>& chain,
                                         const Lane& goal) const
{
    std::vector<glm::vec2> points{from};
    for (size_t k = 0; k < chain.size(); ++k) {
        const Crossing& s = chain[k];
        // The road left by is the one the next crossing was reached along, or the goal's own road
        // after the last crossing.
        const int next_road = k + 1 < chain.size() ? chain[k + 1].road : goal.road;
        const int next_way = k + 1 < chain.size() ? chain[k + 1].way : goal.way;
        const float in_at = Along(s, s.road), out_at = Along(s, next_road);
        if (next_road == s.road) {
            points.push_back(Point(s.road, s.way, in_at));
            continue;
        }
        // A turn gives two points, cutting the corner. With a street at z = 100, an avenue at x =
        // 50 and a lane offset of 2, east to north goes from (43, 98) to (52, 107).
        points.push_back(Point(s.road, s.way, in_at - static_cast<float>(s.way) * kCornerReach));
        points.push_back(Point(next_road, next_way, out_at + static_cast<float>(next_way) * kCornerReach));
    }
    points.push_back(Point(goal.road, goal.way, goal.at));
    points.push_back(Point(goal.road, goal.way, goal.at + static_cast<float>(goal.way) * kRunOut));
    return points;
}

std::vector<glm::vec2> RoadGraph::Route(glm::vec2 from, glm::vec2 heading, glm::vec2 to,
                                        glm::vec2 to_heading) const
{
    const Lane start = Snap(from, heading), goal = Snap(to, to_heading);
    const std::optional<std::vector<Crossing>> chain = Search(start, goal);
    if (!chain)
        return {};
    return Points(from, *chain, goal);
}
