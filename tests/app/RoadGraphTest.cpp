/*
 * Plans drives on the shipped road file and checks them as lists of points. A route starts at the
 * given position, has the goal as its last point but one and ends with a short run-out that shows
 * the arrival heading. The main test checks both ends and the length, then hands the same list to
 * ExpectLaneDrive for the shape of the legs between. A second test covers a missing file and an
 * empty road list, which must both throw EngineError.
 */
#include "app/autoplay/RoadGraph.h"
#include "engine/core/EngineError.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

// Drives planned on the shipped town's roads: streets at z -80, 0, 80, avenues
// at x -100, 0, 100, lanes 2.5 m either side, traffic on the right.

namespace {

RoadGraph Town()
{
    return RoadGraph::Load(std::filesystem::path(ROADCREW_ASSETS_DIR) / "scenes" / "level_roads.json");
}

// Every leg runs along an axis, in a right-hand lane or through a crossing's
// corner, and never back the way it came.
void ExpectLaneDrive(const std::vector<glm::vec2>& route)
{
    // Either side of a road passes: with a road at -100, both -97.5 and -102.5 are 2.5 m off it.
    const auto on_lane = [](float v, const std::vector<float>& roads) {
        for (float r : roads)
            if (std::abs(std::abs(v - r) - 2.5f) < 1e-3f)
                return true;
        return false;
    };
    // Legs count from route[1], so the one from the start is not checked.
    for (size_t k = 1; k + 1 < route.size(); ++k) {
        const glm::vec2 a = route[k], b = route[k + 1];
        SCOPED_TRACE(testing::Message()
                     << "leg " << k << ": " << a.x << "," << a.y << " to " << b.x << "," << b.y);
        const bool straight = std::abs(a.x - b.x) < 1e-3f || std::abs(a.y - b.y) < 1e-3f;
        // A leg under 14 m counts as a crossing's corner, even an axis-parallel one, and skips the
        // lane check.
        const bool corner = glm::length(a - b) < 14;
        EXPECT_TRUE(straight || corner);
        if (straight && !corner) {
            const bool along_z = std::abs(a.x - b.x) < 1e-3f;
            EXPECT_TRUE(along_z ? on_lane(a.x, {-100, 0, 100}) : on_lane(a.y, {-80, 0, 80}));
        }
        if (k > 1) {
            const glm::vec2 in = route[k] - route[k - 1], out = route[k + 1] - route[k];
            // A right-angle turn gives 0 and a reversal -1; the margin admits about 96 degrees.
            // Two equal points in a row give NaN, which fails too.
            EXPECT_GT(glm::dot(glm::normalize(in), glm::normalize(out)), -0.1f) << "no turning back";
        }
    }
}

float Length(const std::vector<glm::vec2>& route)
{
    float total = 0;
    // Written as k + 2 < size because size() - 2 would wrap round on a route of fewer than two
    // points.
    for (size_t k = 0; k + 2 < route.size(); ++k) // up to the goal, not the run-out
        total += glm::length(route[k + 1] - route[k]);
    return total;
}

} // namespace

TEST(RoadGraph, PlansTheShortestLaneDriveThatArrivesFacingTheZone)
{
    struct Case
    {
        const char* what;
        glm::vec2 from, heading, to, to_heading;
        float length; // about, m
    };
    // The zone 20 m behind costs a whole block: 2 x (100 + 80) = 360 m round, less 20, is 340.
    const Case cases[] = {
        {"straight on up the avenue", {2.5f, -115}, {0, 1}, {2.5f, -40}, {0, 1}, 75},
        {"left at the first crossing", {2.5f, -115}, {0, 1}, {-50, -77.5f}, {-1, 0}, 88},
        {"right, then on through a crossing", {-97.5f, -115}, {0, 1}, {40, -82.5f}, {1, 0}, 175},
        {"the zone behind: round the block", {2.5f, -40}, {0, 1}, {2.5f, -60}, {0, 1}, 340},
        {"the other lane: round a block to come back down it",
         {2.5f, -115},
         {0, 1},
         {-2.5f, -40},
         {0, -1},
         355},
    };
    const RoadGraph town = Town();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<glm::vec2> route = town.Route(c.from, c.heading, c.to, c.to_heading);
        // An assertion, since the checks below index size() - 2.
        ASSERT_GE(route.size(), 3u);
        EXPECT_EQ(route.front(), c.from);
        EXPECT_LT(glm::length(route[route.size() - 2] - c.to), 1e-3f) << "the goal";
        EXPECT_GT(glm::dot(glm::normalize(route.back() - route[route.size() - 2]), c.to_heading), 0.99f)
            << "arriving facing the zone's way";
        EXPECT_NEAR(Length(route), c.length, c.length * 0.1f);
        ExpectLaneDrive(route);
    }
}

TEST(RoadGraph, RoadDataThatIsNotUsableIsAnError)
{
    EXPECT_THROW(RoadGraph::Load("/no/such/roads.json"), EngineError);
    EXPECT_THROW(RoadGraph({}, {0}, 2.5f), EngineError);
}
