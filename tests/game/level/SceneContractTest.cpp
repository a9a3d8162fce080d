/*
 * Checks that scenes are examined before play and that a broken one is reported in words that lead
 * to the fault. Most cases go through ProblemsAfter, which copies the shipped assets, changes the
 * level scene's JSON, opens a Session on the copy and returns the problems its scene check finds.
 * Small helpers find the object or component to change by name and hand back references into the
 * document. Other tests compare the level count with the records and drive the field checker
 * directly on a bare component.
 */
#include "app/Session.h"
#include "game/Names.h"
#include "game/SceneChecks.h"
#include "game/level/TimeSystem.h"
#include "game/state/DataStorage.h"
#include "game/state/LevelRecords.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScene.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;
using testing::HasSubstr;

namespace {

// The shipped assets copied aside, with the level scene edited by `edit`.
std::vector<std::string> ProblemsAfter(const std::function<void(json& scene)>& edit)
{
    // The edit is made on a copy, so the shipped scene stays as it is and each case starts from it
    // afresh. The folders are locals, which means they outlast the temporary Session below that
    // reads them.
    TempDir assets, data;
    std::filesystem::copy(ROADCREW_ASSETS_DIR, assets.path, std::filesystem::copy_options::recursive);
    const std::filesystem::path file = assets.path / "scenes" / "level.json";
    json scene = json::parse(std::ifstream(file));
    edit(scene);
    // The stream is a temporary, so the file is closed at the end of this statement, before the
    // Session opens it.
    std::ofstream(file) << scene.dump(1);
    Options options;
    options.assets = assets.path;
    options.folders = AppFolders::One(data.path);
    return Session(options).Scenes().CheckAll();
}

// Returns a reference into the scene, so assigning through it changes the document that is written
// back. A name that is not there throws, because indexing the JSON with a wrong key would quietly
// add an empty value and the case would test nothing.
json& Root(json& scene, const std::string& name)
{
    for (json& o : scene["objects"])
        if (o["name"] == name)
            return o;
    throw std::runtime_error("no root " + name);
}

// Looks at direct children only, so deeper objects are reached by nesting calls. An object without
// children gives an empty loop and ends in the throw.
json& Child(json& object, const std::string& name)
{
    for (json& o : object["children"])
        if (o["name"] == name)
            return o;
    throw std::runtime_error("no child " + name);
}

// Gives the field values of the first component of that type, again by reference so that an edit
// reaches the scene.
json& Fields(json& object, const std::string& type)
{
    for (json& c : object["components"])
        if (c["type"] == type)
            return c["fields"];
    throw std::runtime_error("no component " + type);
}

} // namespace

// The game counts its levels (the stored progress's range, level selection, the last
// level's end) as the records do, read at start-up; the count the component tests play
// with before any start-up is the shipped records'.
TEST(SceneContract, TheGameCountsAsManyLevelsAsTheRecordsHold)
{
    const json records =
        json::parse(std::ifstream(std::filesystem::path(ROADCREW_ASSETS_DIR) / "levels.json"));
    std::string why;
    // The counting function is compared with a plain count of the same array. The reason it fills
    // in is printed if the two differ.
    EXPECT_EQ(CountLevelRecords(ROADCREW_ASSETS_DIR, why), static_cast<int>(records.at("levels").size()))
        << why;
    EXPECT_EQ(DataStorage::LevelCount(), static_cast<int>(records.at("levels").size()));
}

// The baseline for the cases below: an unedited copy has no problems, so whatever they find comes
// from their edit.
TEST(SceneContract, TheShippedLevelKeepsIt)
{
    EXPECT_THAT(ProblemsAfter([](json&) {}), testing::IsEmpty());
}

TEST(SceneContract, WhatTheLevelIndexesIsCheckedBeforePlay)
{
    // Holds a label for the trace, the edit that breaks the scene, and a part of the message
    // expected for it.
    struct Case
    {
        const char* what;
        std::function<void(json&)> edit;
        const char* problem;
    };
    // Each edit is meant to break one rule. Entries removed by position shift those after them, so
    // the expected messages speak of counts such as 9 of 10 or of the entry's index.
    const Case cases[] = {
        {"a missing layout",
         [](json& s) { Fields(Root(s, "EventHandling"), "GameManager")["levels"].erase(9); },
         "GameManager.levels: has 9 entries, needs 10"},
        {"a missing panel",
         [](json& s) {
             // The edits that erase by index rely on the shipped scene having the full number of
             // entries. Here seven panels become six.
             auto& d = Child(Root(s, "Canvas"), "Dialogues")["children"];
             d.erase(d.begin() + 5);
         },
         "/Canvas/Dialogues has 6 children, needs 7"},
        {"a level without its time",
         [](json& s) { Fields(Root(s, "EventHandling"), "TimeSystem")["required_time"].erase(0); },
         "TimeSystem.required_time: has 9 entries, needs 10"},
        {"a vehicle id out of range",
         [](json& s) { Fields(Root(s, "VehicleManager"), "VehicleManager")["vehicle_index"][2] = 3; },
         "entry 2 is not a vehicle id"},
        {"two spawn points", [](json& s) { Root(s, "SpawnPoints")["children"].erase(2); },
         "/SpawnPoints has 2 children, needs 3"},
        {"a truck switched on", [](json& s) { Child(Root(s, "Vehicles"), "RepairTruck")["active"] = true; },
         "RepairTruck is switched on in the scene"},
        {"a truck without its tag",
         [](json& s) { Child(Root(s, "Vehicles"), "RepairTruck")["tag"] = "Untagged"; },
         "RepairTruck is tagged \"Untagged\", needs \"Player\""},
        {"a repair station without its work position",
         [](json& s) {
             // remove_if moves the children to keep to the front and returns where they end, and
             // erase then cuts off the rest, so the other children stay in order.
             auto& station = Child(Child(Root(s, "Levels"), "Level0"), "Task0")["children"];
             station.erase(std::remove_if(station.begin(), station.end(),
                                          [](const json& o) { return o["name"] == "Position"; }),
                           station.end());
         },
         "a road repair needs a child \"Position\""},
        {"a parking trigger the truck has no collider for",
         [](json& s) {
             Child(Child(Child(Root(s, "Levels"), "Level6"), "Parking0"), "FrontParking")["name"] = "Front";
         },
         "Parking0/Front: a parking trigger must bear the name of a vehicle's collider"},
        {"a step button that cannot pulse",
         [](json& s) {
             // The step's components are edited by position: the last one is dropped, which has to
             // be one of the parts the pulse needs.
             auto& parts =
                 Child(Child(Child(Root(s, "Canvas"), "TaskControls"), "TaskBox"), "Step2")["components"];
             parts.erase(parts.end() - 1);
         },
         "Step2 needs the clips FadeOut and FadeIn and a PopupButtons"},
        {"the step sounds one step late",
         [](json& s) {
             // Putting the second and third sounds in the first two places keeps the number of
             // clips right, so a check of the length alone would miss it.
             json& clips = Fields(Root(s, "EventHandling"), "SoundManager")["clips"];
             clips[0] = "step_drill";
             clips[1] = "step_suction";
         },
         "SoundManager.clips: entry 0 is step_drill, but step 0 plays Scan: it needs step_scan"},
        {"a printed road without its end",
         [](json& s) { Child(Child(Root(s, "Levels"), "Level4"), "Finish")["tag"] = "Untagged"; },
         "/Levels/Level4: a construct-road station needs an object tagged \"Finish\""},
        {"an excavator station without its marker",
         [](json& s) {
             // An empty array rather than a missing key: the station is still well formed and
             // lacks only its marker.
             auto& station = Child(Child(Root(s, "Levels"), "Level7"), "Task0");
             station["children"] = json::array();
         },
         "an excavator station needs a child \"Parking\""},
        {"loose bricks the bucket cannot tell",
         [](json& s) { Fields(Root(s, "EventHandling"), "TaskHandling")["bricks"][3] = "/Levels/Level3"; },
         "/Levels/Level3: the loose bricks are children tagged \"Bricks\""},
        {"an excavator level without its pile",
         [](json& s) { Fields(Root(s, "EventHandling"), "TaskHandling")["bricks"][7] = nullptr; },
         "TaskHandling.bricks: entry 7 is not set: level 7's excavator task needs its pile"},
        {"a pile on a level with no excavator task",
         [](json& s) {
             // Level 4 has a layout but no excavator task, so a pile that exists in the scene is
             // still wrong in this entry.
             Fields(Root(s, "EventHandling"), "TaskHandling")["bricks"][4] = "/Levels/Level3/Bricks";
         },
         "TaskHandling.bricks: entry 4: level 4 has no excavator task"},
        {"another level's pile",
         [](json& s) {
             // The pile is a real one with the right tag, so the fault can be found only by
             // comparing its layout with the entry's index.
             Fields(Root(s, "EventHandling"), "TaskHandling")["bricks"][7] = "/Levels/Level3/Bricks";
         },
         "entry 7: /Levels/Level3/Bricks is not in level 7's layout"},
        {"a printing machine that brings the pile along",
         [](json& s) {
             // The nested braces make a JSON object with one key, "tag", laid over the part of the
             // vehicle at that path.
             Child(Root(s, "Vehicles"),
                   "RoadPrintingMachine")["overrides"]["Hopper/Load"] = {{"tag", "Bricks"}};
         },
         "Hopper/Load: the printing machine carries loose bricks"},
        {"the printing machine without its start clip",
         [](json& s) {
             Child(Root(s, "Vehicles"),
                   "RoadPrintingMachine")["overrides"][""]["components"]["ConstructRoad"]["anim"] =
                 "/Vehicles/RepairTruck";
         },
         "ConstructRoad.anim: has no clip \"Take 001\""},
        {"more icons to pick than there are",
         [](json& s) {
             json& window =
                 Child(Child(Child(Root(s, "Canvas"), "Dialogues"), "AllLevelsComplete"), "Window");
             // Picks the component by its place in the list, so putting another one before it in
             // the scene would send this edit to the wrong fields.
             Child(window, "Icons")["components"][1]["fields"]["maximum_icons"] = 8;
         },
         "RandomIconsHandling.maximum_icons: must lie between"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> problems = ProblemsAfter(c.edit);
        // One broken object may raise several problems, so the expected one has to be among them
        // and need not be alone.
        EXPECT_THAT(problems, testing::Contains(HasSubstr(c.problem)));
        // Whatever else is reported must also name the scene file it comes from.
        for (const std::string& p : problems)
            EXPECT_THAT(p, HasSubstr("level.json: "));
    }
}

// What the vehicles' records wrote onto their prefabs, set over in the scene.
TEST(SceneContract, AVehicleKindIsCheckedBeforePlay)
{
    struct Case
    {
        const char* what;
        std::function<void(json&)> edit;
        const char* problem;
    };
    const Case cases[] = {
        {"two vehicles that print the road",
         [](json& s) {
             // Gives the excavator the same task type as the printing machine. The value is
             // allowed by itself, so the fault appears only when the vehicles are compared.
             Child(Root(s, "Vehicles"),
                   "Excavator")["overrides"][""]["components"]["VehicleKind"]["task_type"] = 3;
         },
         "more than one vehicle prints road"},
        {"a chase camera with no distance",
         [](json& s) {
             // One message covers height and distance together, which is why a distance of 0 is
             // reported under camera_height.
             Child(Root(s, "Vehicles"),
                   "RepairTruck")["overrides"][""]["components"]["VehicleKind"]["camera_distance"] = 0;
         },
         "VehicleKind.camera_height: the chase camera needs a height and a distance above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THAT(ProblemsAfter(c.edit), testing::Contains(HasSubstr(c.problem)));
    }
}

// A misspelt field name in a check must be told apart from a field that is really empty. Otherwise
// the check would blame the scene for a fault of its own.
TEST(SceneContract, AFieldItsClassDoesNotHaveIsASlipInTheCheckNotAnEmptyList)
{
    TestScene scene;
    const TimeSystem& countdown = scene.Add<TimeSystem>("EventHandling");
    SceneProblems problems;
    const SceneFields f(countdown, problems);
    f.List("required_times", 10);
    f.Objects("game_overs", 2);
    f.Object("timers");
    // An unknown number gives no value at all, so a caller cannot mistake it for a stored 0.
    EXPECT_EQ(f.Int("tme"), std::nullopt);
    // The contrast to the first call: this name exists, so the complaint is about the count, 0
    // entries where 10 are needed.
    f.List("required_time", 10); // known, and empty
    // ElementsAre fixes the number, the order and the full text, so each of the five calls must
    // add exactly one problem.
    EXPECT_THAT(problems.List(),
                testing::ElementsAre("/EventHandling: TimeSystem has no field required_times",
                                     "/EventHandling: TimeSystem has no field game_overs",
                                     "/EventHandling: TimeSystem has no field timers",
                                     "/EventHandling: TimeSystem has no field tme",
                                     "/EventHandling TimeSystem.required_time: has 0 entries, needs 10"));
}
