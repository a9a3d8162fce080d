#include "app/window/KeyMap.h"
#include "engine/core/Log.h"
#include "engine/io/DataFile.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testing::ElementsAre;
using testing::HasSubstr;

TEST(KeyMap, AMissingFileIsWrittenWithTheDefaultsAndReadsBackAsThem)
{
    TempDir data;
    LogCapture log;
    const KeyMap first = KeyMap::Load(data.path);
    ASSERT_TRUE(std::filesystem::exists(data.path / "keys.json"));
    const KeyMap again = KeyMap::Load(data.path);
    EXPECT_EQ(again.press, first.press);
    EXPECT_EQ(again.press, KeyMap::Defaults().press);
    EXPECT_EQ(again.flip, KeyMap::Defaults().flip);
    EXPECT_TRUE(log.Errors().empty());
}

// A key map that cannot be used gives the defaults with one warning naming the file.
TEST(KeyMap, AnUnusableFileGivesTheDefaultsAndOneWarning)
{
    const std::string deep = "{\"press\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    const std::string big =
        "{\"tilt_left\": \"q\", \"x\": \"" + std::string(KeyMap::kMaxFileBytes, 'x') + "\"}";
    for (const std::string& text : {std::string("{\"press\": "), std::string("[1]"), deep, big,
                                    std::string(R"({"press": {"up": 3}})")}) {
        SCOPED_TRACE(text.substr(0, 30));
        TempDir data;
        data.Write("keys.json", text);
        LogCapture log;
        const KeyMap map = KeyMap::Load(data.path);
        EXPECT_EQ(map.press, KeyMap::Defaults().press);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], HasSubstr("keys.json: the key map cannot be used"));
    }
}

TEST(KeyMap, ANameNoKeyHasIsLeftOutWithAWarningAndTheRestStands)
{
    TempDir data;
    data.Write("keys.json",
               R"({"press": {"Up": ["Accelerator"], "up": "Brake"}, "flip": {"gear": "Gear", "g": "Gear"},
                               "tilt_left": "Q", "tilt_right": "x"})");
    LogCapture log;
    const KeyMap map = KeyMap::Load(data.path);
    EXPECT_EQ(map.press.at("up"), std::vector<std::string>{"Brake"});
    EXPECT_FALSE(map.press.contains("Up"));
    EXPECT_EQ(map.flip.at("g"), "Gear");
    EXPECT_FALSE(map.flip.contains("gear"));
    EXPECT_EQ(map.tilt_left, "q"); // the default
    EXPECT_EQ(map.tilt_right, "x");
    ASSERT_EQ(log.Errors().size(), 3u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("keys.json: no key is named \"Up\""));
    EXPECT_THAT(log.Errors()[1], HasSubstr("no key is named \"gear\""));
    EXPECT_THAT(log.Errors()[2], HasSubstr("no key is named \"Q\""));
}

TEST(KeyMap, PadInputsGoBySdlsNamesAStickByItsHalvesATriggerWhole)
{
    for (const auto& [name, known] : std::vector<std::pair<std::string, bool>>{{"pad:a", true},
                                                                               {"pad:start", true},
                                                                               {"pad:dpleft", true},
                                                                               {"pad:righttrigger", true},
                                                                               {"pad:leftx-", true},
                                                                               {"pad:righty+", true},
                                                                               {"pad:A", false},
                                                                               {"pad:leftx", false},
                                                                               {"pad:righttrigger+", false},
                                                                               {"pad:", false},
                                                                               {"pad:-", false},
                                                                               {"pad:wheel", false},
                                                                               {"a", true}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(KeyMap::IsKeyName(name), known);
    }
}

TEST(KeyMap, FocusKeysAreReadAndAMapThatNamesNoPadInputKeepsThePadsDefaults)
{
    TempDir data;
    data.Write("keys.json",
               R"({"press": {"up": ["Accelerator"]}, "navigate": {"tab": "next", "n": "sideways"},
                               "accept": ["return", "Enter"], "steer_axis": "pad:lefttrigger"})");
    LogCapture log;
    const KeyMap map = KeyMap::Load(data.path);
    EXPECT_EQ(map.press.at("up"), std::vector<std::string>{"Accelerator"});
    EXPECT_EQ(map.press.at("pad:righttrigger"), KeyMap::Defaults().press.at("pad:righttrigger"))
        << "written before there were pads";
    EXPECT_EQ(map.flip.at("pad:x"), "Gear");
    EXPECT_EQ(map.navigate.at("tab"), "next");
    EXPECT_FALSE(map.navigate.contains("n"));
    EXPECT_EQ(map.navigate.at("pad:dpup"), "up");
    EXPECT_THAT(map.accept, ElementsAre("return", "pad:a"));
    EXPECT_EQ(map.steer_axis, "pad:leftx") << "a trigger cannot steer";
    ASSERT_EQ(log.Errors().size(), 3u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("\"n\" cannot move the focus \"sideways\""));
    EXPECT_THAT(log.Errors()[1], HasSubstr("no key is named \"Enter\""));
    EXPECT_THAT(log.Errors()[2], HasSubstr("\"pad:lefttrigger\" is no stick's axis"));

    data.Write("keys.json", R"({"press": {"pad:a": "Start"}})");
    EXPECT_EQ(KeyMap::Load(data.path).press.size(), 1u) << "a map with pad inputs of its own keeps to them";
}

// keys.json from outside is read only as a plain file within its cap: a FIFO
// does not hold start-up, /dev/zero is not read until memory runs out, a folder
// is no key map. Each gives the defaults and one warning.
TEST(KeyMap, AKeyMapThatIsNoPlainFileIsNotReadAndGivesTheDefaults)
{
    struct Case
    {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* why;
    };
    const Case cases[] = {
        {"a FIFO", [](const auto& file) { mkfifo(file.c_str(), 0644); }, "not a plain file"},
        {"/dev/zero", [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
         "not a plain file"},
        {"a folder", [](const auto& file) { std::filesystem::create_directories(file); }, "it is a folder"},
        {"too big",
         [](const auto& file) { std::ofstream(file) << std::string(KeyMap::kMaxFileBytes + 1, ' '); },
         "more than the 65536 it may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir data;
        c.make(data.path / "keys.json");
        LogCapture log;
        const KeyMap map = KeyMap::Load(data.path);
        EXPECT_EQ(map.press, KeyMap::Defaults().press);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], HasSubstr("keys.json: the key map cannot be used ("));
        EXPECT_THAT(log.Errors()[0], HasSubstr(c.why));
    }
}

// A full disk left keys.json empty, and every later launch warned of it. The key
// map is written durably: on a full disk there is none, and the next launch
// writes it; an empty one holds nothing of the player's and is written anew.
TEST(KeyMap, AFullDiskLeavesNoEmptyKeyMapAndTheNextLaunchWritesIt)
{
    TempDir data;
    const int warnings = OnAFullDisk([&] {
        LogCapture log;
        const KeyMap map = KeyMap::Load(data.path);
        return map.press == KeyMap::Defaults().press ? static_cast<int>(log.Errors().size()) : 99;
    });
    EXPECT_EQ(warnings, 1) << "the defaults, and the failed write said once";
    EXPECT_FALSE(std::filesystem::exists(data.path / "keys.json")) << "no file cut short";
    EXPECT_FALSE(std::filesystem::exists(DataFile::TemporaryOf(data.path / "keys.json")));

    data.Write("keys.json", ""); // as a full disk used to leave it
    LogCapture log;
    KeyMap::Load(data.path);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_THAT(data.Read("keys.json"), HasSubstr("\"press\""));
    EXPECT_EQ(KeyMap::Load(data.path).press, KeyMap::Defaults().press);
    EXPECT_TRUE(log.Errors().empty());
}
