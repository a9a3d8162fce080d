#include "app/window/KeyMap.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
    EXPECT_EQ(map.press, (std::map<std::string, std::vector<std::string>>{{"up", {"Brake"}}}));
    EXPECT_EQ(map.flip, (std::map<std::string, std::string>{{"g", "Gear"}}));
    EXPECT_EQ(map.tilt_left, "q"); // the default
    EXPECT_EQ(map.tilt_right, "x");
    ASSERT_EQ(log.Errors().size(), 3u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("keys.json: no key is named \"Up\""));
    EXPECT_THAT(log.Errors()[1], HasSubstr("no key is named \"gear\""));
    EXPECT_THAT(log.Errors()[2], HasSubstr("no key is named \"Q\""));
}
