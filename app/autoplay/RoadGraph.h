#pragma once
#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <tuple>
#include <vector>

// The town's roads as a driver plans on them, from the level's road data:
// straight two-lane roads right across the town (streets along x, avenues along
// z), traffic on the right, crossing wherever they meet. Places are (x, z).
class RoadGraph
{
public:
    // EngineError when the file cannot be read or is not road data.
    static RoadGraph Load(const std::filesystem::path& file);
    RoadGraph(std::vector<float> streets_z, std::vector<float> avenues_x, float lane_offset);

    // The points of a drive in the right-hand lanes from a place facing `heading`
    // to a place to stand at facing `to_heading`, turning only at crossings and
    // never back: the start, the corners, the goal and a run-out past it. Empty
    // when no way leads there.
    std::vector<glm::vec2> Route(glm::vec2 from, glm::vec2 heading, glm::vec2 to, glm::vec2 to_heading) const;

private:
    // Where a place is in the lanes: the road (streets first, then avenues), the
    // way along it (+1 east or north), how far along its axis.
    struct Lane
    {
        int road;
        int way;
        float at;
    };
    Lane Snap(glm::vec2 place, glm::vec2 heading) const;
    bool IsStreet(int road) const { return road < static_cast<int>(streets.size()); }
    glm::vec2 Point(int road, int way, float at) const;
    // The crossings along a road, by their place on its axis.
    const std::vector<float>& CrossingsOn(int road) const { return IsStreet(road) ? avenues : streets; }

    // The route's search, in steps. A crossing is (avenue, street); the search's
    // state is a crossing and the road and way it was reached along.
    struct Crossing
    {
        int avenue, street;
        int road, way;
        bool operator<(const Crossing& o) const
        {
            return std::tie(avenue, street, road, way) < std::tie(o.avenue, o.street, o.road, o.way);
        }
    };
    Crossing CrossingAt(int road, float at) const;  // the nearest to that place on the road
    float Along(const Crossing& s, int road) const; // the crossing's place on the road's axis
    int RoadOf(const Crossing& s, bool street) const;
    // How far the next crossing is that way (more than a metre on); max() when none.
    float NextCrossing(int road, int way, float here) const;
    // How far the goal is that way when it lies before the next crossing.
    std::optional<float> GoalAhead(int road, int way, float here, const Lane& goal) const;
    // The crossings passed on the cheapest way, in order (none: straight there);
    // nothing when no way leads there.
    std::optional<std::vector<Crossing>> Search(const Lane& start, const Lane& goal) const;
    std::vector<glm::vec2> Points(glm::vec2 from, const std::vector<Crossing>& chain, const Lane& goal) const;

    std::vector<float> streets, avenues;
    float lane;
};
