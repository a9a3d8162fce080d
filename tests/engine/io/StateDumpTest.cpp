/*
 * Checks that a state dump keys objects by paths which the scene can resolve back to the same
 * objects, and that a component's dumped state follows the live component. Each test builds a
 * small scene, takes a dump as JSON and compares it with what the scene itself says.
 */
#include "engine/io/StateDump.h"
#include "engine/core/Scene.h"
#include "engine/physics/NavigationAgent.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

TEST(StateDump, SameNamedSiblingsGetPathsNumberedInChildOrderThatLeadBackToThem)
{
    TestScene t;
    GameObject& road = t.Object("Road");
    // Only same-named siblings count towards the number: children 0, 2 and 3 become OldRoad,
    // OldRoad#2 and OldRoad#3, with Marker between them left out. "Lamp#2" is a literal name and
    // has to resolve although no Lamp exists.
    for (const char* name : {"OldRoad", "Marker", "OldRoad", "OldRoad", "Lamp#2"})
        road.CreateChild(name);
    road.Child(2).CreateChild("Crack");
    t.Object("Triangle 0");
    t.Object("Triangle 0");

    const nlohmann::json objects = StateDump::Take(t.engine)["objects"];
    EXPECT_EQ(objects.size(), t.Scene().ObjectCount()) << "one entry for every object";
    for (const char* path : {"/Road/OldRoad", "/Road/OldRoad#2", "/Road/OldRoad#2/Crack", "/Road/OldRoad#3",
                             "/Road/Marker", "/Road/Lamp#2", "/Triangle 0", "/Triangle 0#2"})
        EXPECT_TRUE(objects.contains(path)) << path;
    t.Scene().ForEachObject([&](GameObject& o) { EXPECT_EQ(t.Scene().FindPath(o.Path()), &o) << o.Path(); });
    EXPECT_EQ(road.FindChild("OldRoad#3"), &road.Child(3));
    // A number is valid only from 2 up to the count of namesakes, in plain digits without a
    // leading zero. The last one is too large for 64 bits and must not wrap round to a real
    // sibling.
    for (const char* nowhere : {"/Road/OldRoad#4", "/Road/OldRoad#1", "/Road/OldRoad#0", "/Road/OldRoad#02",
                                "/Road/OldRoad#", "/Road/OldRoad#x", "/Road/OldRoad#-2", "/Road/Marker#2",
                                "/Triangle 0#3", "/Road/OldRoad#99999999999999999999"})
        EXPECT_EQ(t.Scene().FindPath(nowhere), nullptr) << nowhere;
}

TEST(StateDump, ATrafficAgentShowsWhetherItIsStopped)
{
    TestScene t;
    NavigationAgent& agent = t.Add<NavigationAgent>("Car");
    // Takes a new dump on each call, since an earlier one would keep the old state.
    auto stopped = [&] {
        return StateDump::Take(t.engine)["objects"]["/Car"]["components"][0]["state"]["stopped"];
    };
    EXPECT_EQ(stopped(), false);
    agent.Stop();
    EXPECT_EQ(stopped(), true);
    agent.Resume();
    EXPECT_EQ(stopped(), false);
}
