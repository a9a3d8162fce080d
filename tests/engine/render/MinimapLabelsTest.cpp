/*
 * Drives a truck about a small town and checks which road names the minimap places, and where. The
 * town's fixture moves the truck, asks the map for its labels and keeps them for lookup by name.
 * One set of rules for a well placed name is tested along both roads, and single cases then cover
 * the choice of side, the reading direction and the reasons for showing no name.
 */
#include "engine/render/Minimap.h"
#include "tests/support/TestScene.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Where the minimap writes the roads' names, in a town of one street along x
// at z = 0 crossing one avenue along z at x = 0, each 300 m long and 10 m wide,
// on a map of 90 m showing 38 m round the target. Every name is 27 m long and
// 6 m high.

namespace {

// The name's half sizes come from a label size of 6 and a measured width of 4.5 times that: 27 m
// by 6 m. They and the road's half width must change together with the set-up in Town.
constexpr float kRadius = 38, kHalfLength = 13.5f, kHalfHeight = 3, kHalfWidth = 5;

// The objects are built in the order they are declared: the scene has to come first, and the
// names' parent before the two roads.
struct Town
{
    TestScene t;
    GameObject& truck = t.Object("Truck");
    GameObject& names = t.Object("StreetNames");
    GameObject& street = names.CreateChild("Main St");
    GameObject& avenue = names.CreateChild("Centre Ave");
    Minimap& map = t.Add<Minimap>("MiniMap");
    std::vector<Minimap::Label> labels;

    Town()
    {
        // A road is described by its transform alone: the x scale is its length, the z scale its
        // width and the yaw its direction. The avenue is the same strip turned by 90 degrees.
        street.Transform().SetLocalScale({300, 1, 10});
        avenue.Transform().SetLocalScale({300, 1, 10});
        avenue.Transform().SetEulerAngles({0, 90, 0});
        map.SetTarget(&truck);
        map.view_size = 90;
        map.marker_size = 12;
        map.label_size = 6;
        map.street_names = names;
    }
    // Refills the one shared list and returns a reference to it. Of searches that same list, so
    // call At first, and don't keep a label pointer across another call.
    const std::vector<Minimap::Label>& At(glm::vec3 position, float yaw)
    {
        truck.Transform().SetPosition(position);
        truck.Transform().SetEulerAngles({0, yaw, 0});
        map.Labels(
            kRadius, [](const std::string&) { return 4.5f; }, labels);
        return labels;
    }
    const Minimap::Label* Of(const std::string& name) const
    {
        for (const Minimap::Label& l : labels)
            if (*l.text == name)
                return &l;
        return nullptr;
    }
};

// What every placing keeps to: a road named once, reading east or north, on its
// centre line, wholly inside the circle, off the crossing and off the marker.
void ExpectWellPlaced(const std::vector<Minimap::Label>& labels, glm::vec3 truck)
{
    // Map points are pairs of world x and z, so the y of a label's centre is a world z.
    const glm::vec2 at(truck.x, truck.z);
    for (const Minimap::Label& l : labels) {
        SCOPED_TRACE(*l.text);
        const bool street = *l.text == "Main St";
        EXPECT_LT(glm::length(l.reading - (street ? glm::vec2(1, 0) : glm::vec2(0, 1))), 1e-5f);
        EXPECT_NEAR(street ? l.centre.y : l.centre.x, 0, 1e-3f) << "on the road's centre line";
        const glm::vec2 across(-l.reading.y, l.reading.x);
        // Checking the four corners is enough: a circle is convex, so a rectangle with its corners
        // inside lies wholly inside.
        for (const float along : {-kHalfLength, kHalfLength})
            for (const float side : {-kHalfHeight, kHalfHeight})
                EXPECT_LE(glm::length(l.centre + l.reading * along + across * side - at), kRadius + 1e-3f);
        const float from_crossing = std::abs(street ? l.centre.x : l.centre.y);
        EXPECT_GE(from_crossing, kHalfWidth + kHalfLength) << "clear of the other road";
        // Distance from the truck to the name's rectangle: on each axis only what goes beyond the
        // half size counts. A name centred 20 m ahead and 2.5 m to the side gives 20 - 13.5 = 6.5
        // along and 0 across, so 6.5 m, more than the 4.8 m needed.
        const glm::vec2 to_truck = at - l.centre; // in the name's own axes, to its nearest point
        const glm::vec2 outside(std::max(std::abs(glm::dot(to_truck, l.reading)) - kHalfLength, 0.0f),
                                std::max(std::abs(glm::dot(to_truck, across)) - kHalfHeight, 0.0f));
        EXPECT_GE(glm::length(outside), 12 * 0.4f) << "clear of the marker";
    }
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_NE(*labels[i].text, *labels[j].text) << "each road once";
}

} // namespace

TEST(MinimapLabels, KeepInsideTheCircleOffTheCrossingAndTheMarkerAllAlongBothRoads)
{
    Town town;
    int named = 0;
    // Both directions of both roads, each in its right-hand lane, in 187 places from end to end
    // and through the crossing.
    for (float along = -140; along <= 140; along += 1.5f)
        for (const auto& [position, yaw] :
             {std::pair(glm::vec3(2.5f, 0, along), 0.0f), std::pair(glm::vec3(-2.5f, 0, along), 180.0f),
              std::pair(glm::vec3(along, 0, -2.5f), 90.0f), std::pair(glm::vec3(along, 0, 2.5f), 270.0f)}) {
            SCOPED_TRACE(testing::Message() << "at " << position.x << ", " << position.z);
            ExpectWellPlaced(town.At(position, yaw), position);
            named += static_cast<int>(town.labels.size());
        }
    // More than one name a place on average. Without this the sweep would pass on a map that never
    // named anything, since the placing rules only look at labels that exist.
    EXPECT_GT(named, 4 * 187) << "most of the way, at least the road driven on";
}

TEST(MinimapLabels, TheRoadDrivenOnIsNamedAheadOfTheMarkerWhereThereIsRoom)
{
    Town town;
    struct Case
    {
        const char* name;
        glm::vec3 truck;
        float yaw;
        const char* road;
        float ahead; // the name's middle from the truck, along the road, the way it reads
    };
    // Names keep reading east or north whichever way the truck goes, so driving west or south puts
    // the road ahead on the negative side. The crossing is at least 60 m off, outside the 38 m
    // circle.
    for (const Case c : {Case{"east along the street", {-60, 0, -2.5f}, 90, "Main St", 1},
                         Case{"west along the street", {-60, 0, 2.5f}, 270, "Main St", -1},
                         Case{"north up the avenue", {2.5f, 0, -70}, 0, "Centre Ave", 1},
                         Case{"south down the avenue", {-2.5f, 0, -70}, 180, "Centre Ave", -1}}) {
        SCOPED_TRACE(c.name);
        town.At(c.truck, c.yaw);
        const Minimap::Label* l = town.Of(c.road);
        ASSERT_TRUE(l);
        const float ahead = glm::dot(l->centre - glm::vec2(c.truck.x, c.truck.z), l->reading);
        // Positive when the name lies on the side the truck is heading for, as both factors then
        // have the same sign.
        EXPECT_GT(ahead * c.ahead, 0);
        EXPECT_FALSE(town.Of(c.road == std::string("Main St") ? "Centre Ave" : "Main St")) << "out of view";
    }
}

TEST(MinimapLabels, ComingUpToACrossingTheCrossRoadIsNamedBesideIt)
{
    Town town;
    // In the right-hand lane 12 m short of the crossing, which puts the truck 2.5 m nearer the
    // eastern arm.
    town.At({2.5f, 0, -12}, 0);
    const Minimap::Label* cross = town.Of("Main St");
    ASSERT_TRUE(cross);
    EXPECT_GT(cross->centre.x, 0) << "on the nearer arm, the right";
    // Half the avenue's width, half the name and a gap of a quarter of the label size: 5 + 13.5 +
    // 1.5 = 20 m from the crossing.
    EXPECT_NEAR(cross->centre.x, kHalfWidth + kHalfLength + 6 / 4.0f, 1e-3f) << "as near as it may be";
}

TEST(MinimapLabels, AreReadEastwardOrNorthwardHoweverTheRoadIsTurned)
{
    Town town;
    // Both roads cover the same ground as before with their own axes reversed, so a name that
    // simply followed its road's axis would come out upside down.
    town.street.Transform().SetEulerAngles({0, 180, 0});
    town.avenue.Transform().SetEulerAngles({0, -90, 0});
    ExpectWellPlaced(town.At({2.5f, 0, -12}, 0), {2.5f, 0, -12});
    EXPECT_EQ(town.labels.size(), 2u);
}

TEST(MinimapLabels, NoneWithoutRoomNamesOrASize)
{
    Town town;
    EXPECT_TRUE(town.At({-60, 0, -60}, 0).empty()) << "no road in view";
    EXPECT_EQ(town.At({-60, 0, -2.5f}, 90).size(), 1u) << "the street driven on";
    // Called directly because At has a fixed text width. The truck stays where the last At put it,
    // and the list still holds that call's name, so it also has to be emptied.
    town.map.Labels(
        kRadius, [](const std::string&) { return 14.0f; }, town.labels);
    EXPECT_TRUE(town.labels.empty()) << "84 m of name on a 76 m map";
    town.map.label_size = 0;
    EXPECT_TRUE(town.At({-60, 0, -2.5f}, 90).empty());
    // The size is put back first, so that the missing names are the only reason left for an empty
    // map.
    town.map.label_size = 6;
    town.map.street_names = Handle<GameObject>();
    EXPECT_TRUE(town.At({-60, 0, -2.5f}, 90).empty());
}
