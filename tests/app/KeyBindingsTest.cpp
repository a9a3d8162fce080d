/*
 * Checks how rebinding edits a key map in memory and how the result is read back. The tests of
 * Bind start from KeyMap::Defaults(), let Bind change that map in place, then look at it by
 * action, through KeysOf, and by key, through the press and navigate tables. Actions are passed as
 * plain numbers, and "pad:" at the front of a name tells a pad input from a keyboard key.
 */
#include "app/window/KeyBindings.h"

#include <gtest/gtest.h>

namespace {
// The values are positions in KeyBindings::Actions(), from 0 for kAccelerate to 10 for
// kScreenshot, so the order here must follow that list.
enum Action
{
    kAccelerate,
    kBrake,
    kSteerLeft,
    kSteerRight,
    kReverse,
    kPause,
    kCamera,
    kStart,
    kTiltLeft,
    kTiltRight,
    kScreenshot
};
using Keys = std::vector<std::string>;
} // namespace

TEST(KeyBindings, TheDefaultsListEveryActionsKeysKeyboardFirst)
{
    const KeyMap map = KeyMap::Defaults();
    ASSERT_EQ(KeyBindings::Actions().size(), 11u);
    EXPECT_EQ(KeyBindings::KeysOf(map, kAccelerate), (Keys{"up", "w", "pad:righttrigger"}));
    EXPECT_EQ(KeyBindings::KeysOf(map, kSteerLeft), (Keys{"left", "a", "pad:dpleft", "pad:leftx-"}));
    EXPECT_EQ(KeyBindings::KeysOf(map, kReverse), (Keys{"r", "pad:x"}));
    EXPECT_EQ(KeyBindings::KeysOf(map, kPause), (Keys{"escape", "pad:start"}));
    EXPECT_EQ(KeyBindings::KeysOf(map, kStart), (Keys{"return", "space", "pad:a"}));
    EXPECT_EQ(KeyBindings::KeysOf(map, kTiltRight), (Keys{"e"}));
    EXPECT_EQ(KeyBindings::KeysOf(map, kScreenshot), (Keys{"f12"}));
    // Eleven actions end at 10, so 11 is the first number past the list; it gives no keys.
    EXPECT_TRUE(KeyBindings::KeysOf(map, 11).empty());
}

TEST(KeyBindings, AKeyBecomesTheActionsOnlyKeyOfItsKindAndLeavesTheActionItHad)
{
    struct Case
    {
        int action;
        const char* key;
        // The action that loses the key, or -1 when no other action had it, which covers a key the
        // action already holds.
        int taken_from;
        Keys now;        // the action's keys after
        int other;       // an action to look at after
        Keys other_keys; // and its keys
    };
    // Only keys of the new key's kind are replaced. Brake starts with down, s and the left
    // trigger; bound to "w" it drops down and s, keeps the trigger, and leaves Accelerate with up
    // and the right trigger.
    for (const Case& c : {
             Case{kAccelerate, "i", -1, {"i", "pad:righttrigger"}, kBrake, {"down", "s", "pad:lefttrigger"}},
             Case{
                 kBrake, "w", kAccelerate, {"w", "pad:lefttrigger"}, kAccelerate, {"up", "pad:righttrigger"}},
             Case{kReverse, "pad:y", kCamera, {"r", "pad:y"}, kCamera, {"c"}},
             // The stick's half stays with steering: it steers and moves the focus.
             Case{kSteerLeft, "pad:x", kReverse, {"left", "a", "pad:x", "pad:leftx-"}, kReverse, {"r"}},
             Case{kTiltLeft, "e", kTiltRight, {"e"}, kTiltRight, {}},
             Case{kScreenshot, "f12", -1, {"f12"}, kTiltLeft, {"q"}},
             Case{kStart, "space", -1, {"space", "pad:a"}, kPause, {"escape", "pad:start"}},
             Case{kCamera,
                  "pad:righttrigger",
                  kAccelerate,
                  {"c", "pad:righttrigger"},
                  kAccelerate,
                  {"up", "w"}},
         }) {
        SCOPED_TRACE(std::string(KeyBindings::Actions()[static_cast<size_t>(c.action)].name) + " to " +
                     c.key);
        KeyMap map = KeyMap::Defaults();
        EXPECT_EQ(KeyBindings::Bind(map, c.action, c.key), c.taken_from);
        EXPECT_EQ(KeyBindings::KeysOf(map, c.action), c.now);
        EXPECT_EQ(KeyBindings::KeysOf(map, c.other), c.other_keys);
        // Goes through the whole list, so a key left behind on an action the case does not name is
        // caught too.
        for (int other = 0; other < static_cast<int>(KeyBindings::Actions().size()); ++other)
            if (other != c.action) {
                const Keys keys = KeyBindings::KeysOf(map, other);
                EXPECT_EQ(std::count(keys.begin(), keys.end(), c.key), 0) << "no key does two actions";
            }
    }
}

TEST(KeyBindings, WhatElseAKeyDoesStaysAndTheActionComesFirst)
{
    KeyMap map = KeyMap::Defaults();
    KeyBindings::Bind(map, kPause, "p");
    EXPECT_EQ(map.press.at("p"), (Keys{"Pause", "Resume"}));
    EXPECT_EQ(map.press.at("escape"), (Keys{"Cancel", "VideoCancel", "Dismiss", "Back"}))
        << "Esc still goes back";
    // Accelerate brings two controls, and both go in front of the four that escape still has.
    KeyBindings::Bind(map, kAccelerate, "escape");
    EXPECT_EQ(map.press.at("escape"),
              (Keys{"Accelerator", "Print", "Cancel", "VideoCancel", "Dismiss", "Back"}));
    // Brake was all that "down" did in the press table, so its entry goes; the focus keys are a
    // table of their own, which Bind leaves alone.
    KeyBindings::Bind(map, kBrake, "up");
    EXPECT_FALSE(map.press.contains("down")) << "a key left doing nothing leaves the map";
    EXPECT_EQ(map.navigate.at("up"), "up") << "Up still moves the focus";
    EXPECT_EQ(map.navigate.at("down"), "down");
    KeyMap again = map;
    KeyBindings::Bind(again, kBrake, "up");
    EXPECT_EQ(again, map) << "binding a key its action has changes nothing";
}

TEST(KeyBindings, KeysAreNamedAsThePlayerReadsThem)
{
    for (const auto& [key, label] : std::vector<std::pair<std::string, std::string>>{
             {"up", "Up"},
             {"w", "W"},
             {"return", "Enter"},
             {"escape", "Esc"},
             {"left shift", "Left Shift"},
             {"f12", "F12"},
             {"pad:a", "A"},
             {"pad:righttrigger", "right trigger"},
             {"pad:dpleft", "d-pad left"},
             {"pad:leftx-", "stick left"},
         }) {
        SCOPED_TRACE(key);
        EXPECT_EQ(KeyBindings::Label(key), label);
    }
}
