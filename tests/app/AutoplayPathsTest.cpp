// The autoplay finds what it presses by the names the scene generators write: each of
// its paths must resolve in the shipped scene it is used in, and it names no path
// outside its table.
#include "app/autoplay/ScenePaths.h"
#include "tests/support/LevelSession.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <vector>

namespace {

namespace paths = autoplay_paths;

// Every path of the table, the numbered ones spelled out, by scene: a level button for each
// level the scene's records have.
std::map<std::string, std::vector<std::string>> PathsByScene(int levels)
{
    std::map<std::string, std::vector<std::string>> by_scene;
    for (const paths::ScenePath& p : paths::kFixed)
        by_scene[p.scene].push_back(p.path);
    for (int scheme = 0; scheme < paths::kSteeringSchemes; ++scheme)
        by_scene["Sample"].push_back(paths::SteeringChoice(scheme));
    for (int level = 0; level < levels; ++level)
        for (const std::string& path :
             {paths::LevelButton(level), paths::LevelLock(level), paths::LevelOffer(level)})
            by_scene["LevelSelection"].push_back(path);
    for (int step = 0; step < paths::kSteps; ++step)
        for (const std::string& path : {paths::StepButton(step), paths::StepLabel(step)})
            by_scene["Level"].push_back(path);
    return by_scene;
}

} // namespace

TEST(AutoplayPaths, EachResolvesInTheSceneItIsUsedIn)
{
    const nlohmann::json records =
        nlohmann::json::parse(std::ifstream(std::filesystem::path(ROADCREW_ASSETS_DIR) / "levels.json"));
    const int levels = static_cast<int>(records.at("levels").size());
    ASSERT_GT(levels, 0);
    const auto by_scene = PathsByScene(levels);
    ASSERT_EQ(by_scene.size(), 4u) << "the menu, the objective, level selection and the level";
    for (const auto& [scene, list] : by_scene) {
        SCOPED_TRACE(scene);
        // The level as `--level 0` opens it; the others as their scene loads.
        LevelSession s = scene == "Level" ? LevelSession(0) : LevelSession(scene);
        ASSERT_EQ(s.Scene().Name(), scene);
        for (const std::string& path : list)
            EXPECT_NE(s.Scene().FindPath(path), nullptr) << path << " is not in the scene " << scene;
        if (scene == "LevelSelection") { // the autoplay counts the levels by their buttons
            EXPECT_EQ(s.At(paths::kLevelButtons).ChildCount(), static_cast<size_t>(levels));
        }
    }
}

// A path written into the autoplay's code instead of its table would escape the test above.
TEST(AutoplayPaths, TheAutoplayNamesNoPathOutsideItsTable)
{
    for (const char* file : {"app/autoplay/AutoPlayer.cpp", "app/autoplay/AutoPlayer.h",
                             "app/autoplay/RoadGraph.cpp", "app/autoplay/RoadGraph.h"}) {
        SCOPED_TRACE(file);
        std::ifstream in(std::filesystem::path(ROADCREW_SOURCE_DIR) / file);
        ASSERT_TRUE(in) << "cannot read it";
        std::stringstream text;
        text << in.rdbuf();
        const std::string code = text.str();
        std::smatch found;
        EXPECT_FALSE(std::regex_search(code, found, std::regex("\"/[A-Za-z]")))
            << "a scene path in the code: " << code.substr(found.position(), 60);
    }
}
