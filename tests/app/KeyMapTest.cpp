/*
 * Checks how a key map gets from keys.json in the data folder into a KeyMap and back. Load takes
 * two forms: a whole map, which replaces the tables it names, and one marked "changes_only", which
 * is laid over the defaults; Save writes the second form, or removes the file when nothing
 * differs. Load may also rewrite or remove the file it has just read, so several tests look at the
 * folder afterwards. A LogCapture has to be alive before the call whose warnings are counted, and
 * the tests rely on the order of those warnings. A file that cannot be used at all gives the
 * defaults and one warning, while a single bad name costs only its own entry.
 */
#include "app/window/KeyMap.h"
#include "engine/core/Log.h"
#include "engine/io/DataFile.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

using testing::ElementsAre;
using testing::HasSubstr;

// The defaults are built in: a first run writes nothing, and a map with no
// change leaves no file, so the defaults of a later build reach the player.
TEST(KeyMap, TheDefaultsNeedNoFileAndAMapWithNoChangeLeavesNone)
{
    TempDir data;
    LogCapture log;
    EXPECT_EQ(KeyMap::Load(data.path), KeyMap::Defaults());
    EXPECT_FALSE(std::filesystem::exists(data.path / "keys.json"));
    EXPECT_TRUE(KeyMap::Defaults().Save(data.path));
    EXPECT_FALSE(std::filesystem::exists(data.path / "keys.json"));

    // One real change is needed to get a file on disk, so that the save of the defaults below has
    // something to remove.
    KeyMap changed = KeyMap::Defaults();
    changed.tilt_left = "z";
    ASSERT_TRUE(changed.Save(data.path));
    ASSERT_TRUE(std::filesystem::exists(data.path / "keys.json"));
    EXPECT_TRUE(KeyMap::Defaults().Save(data.path)) << "reset to the defaults";
    EXPECT_FALSE(std::filesystem::exists(data.path / "keys.json"));
    EXPECT_TRUE(log.Errors().empty());
}

// What earlier builds wrote to a missing keys.json, byte for byte, made by those
// builds' own code: each is that build's defaults, no change of the player's.
TEST(KeyMap, AFileAnEarlierBuildWroteWithItsDefaultsHoldsNoChangeAndGoes)
{
    for (const char* name :
         {"one-control-a-key", "lists-of-controls", "the-gear-lever", "before-the-pad", "with-the-pad"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::filesystem::path(ROADCREW_SOURCE_DIR) / "tests/app/fixtures/keymap" /
                         (std::string(name) + ".json"));
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A fixture that cannot be opened reads as empty text, and an empty keys.json also loads
        // as the defaults without a warning and is removed. Without this check a missing fixture
        // would pass.
        ASSERT_FALSE(text.empty());
        TempDir data;
        data.Write("keys.json", text);
        LogCapture log;
        EXPECT_EQ(KeyMap::Load(data.path), KeyMap::Defaults());
        EXPECT_FALSE(std::filesystem::exists(data.path / "keys.json"));
        EXPECT_TRUE(log.Errors().empty());
    }
}

// A whole map the player changed is read as before, and kept from then on as
// its changes, so the keys a later build adds reach it.
TEST(KeyMap, AChangedWholeMapIsReadAsBeforeAndKeptAsItsChanges)
{
    TempDir data;
    nlohmann::json whole;
    {
        std::ifstream in(std::filesystem::path(ROADCREW_SOURCE_DIR) /
                         "tests/app/fixtures/keymap/with-the-pad.json");
        whole = nlohmann::json::parse(in);
    }
    // The edits cover each kind of change: a key given another control, a key taken out, a key
    // added with a bare string in place of a list, a single key moved, and a shorter accept list.
    whole["press"]["w"] = {"Brake"};
    whole["press"].erase("c");
    whole["press"]["x"] = "Camera";
    whole["tilt_left"] = "z";
    whole["accept"] = {"pad:a", "return", "return"}; // a set: the order and the second are no change
    data.Write("keys.json", whole.dump(2));
    LogCapture log;
    const KeyMap map = KeyMap::Load(data.path);
    KeyMap expected = KeyMap::Defaults();
    expected.press["w"] = {"Brake"};
    expected.press.erase("c");
    expected.press["x"] = {"Camera"};
    expected.tilt_left = "z";
    // The two keys that stay are expected with "return" first, although the file names "pad:a"
    // first, and the repeated "return" counts once.
    expected.accept = {"return", "pad:a"};
    EXPECT_EQ(map, expected);
    EXPECT_TRUE(log.Errors().empty());
    // Load itself has rewritten the file by now; no Save is called here. A key missing from the
    // whole map becomes null, the bare "Camera" becomes a list, and accept names just the two
    // defaults that were dropped.
    EXPECT_EQ(nlohmann::json::parse(data.Read("keys.json")), nlohmann::json::parse(R"({"changes_only": true,
        "press": {"c": null, "w": ["Brake"], "x": ["Camera"]},
        "accept": {"space": null, "keypad enter": null}, "tilt_left": "z"})"));
    // This second load takes the other path, since the file is now marked "changes_only", and must
    // arrive at the same map.
    EXPECT_EQ(KeyMap::Load(data.path), expected) << "read back from its changes";
}

// Each change survives a save and a load, and only the changes are written.
TEST(KeyMap, ChangesAreKeptAloneAndReadBackOverTheDefaults)
{
    struct Case
    {
        const char* what;
        std::function<void(KeyMap&)> change;
        // The expected file without its "changes_only" mark, which the loop adds to every case.
        const char* written;
    };
    const Case cases[] = {
        {"a key's controls", [](KeyMap& m) { m.press["w"] = {"Brake"}; }, R"({"press": {"w": ["Brake"]}})"},
        {"a default binding removed", [](KeyMap& m) { m.press.erase("up"); }, R"({"press": {"up": null}})"},
        {"a key added", [](KeyMap& m) { m.flip["g"] = "Gear"; }, R"({"flip": {"g": "Gear"}})"},
        {"a focus key removed", [](KeyMap& m) { m.navigate.erase("pad:leftx-"); },
         R"({"navigate": {"pad:leftx-": null}})"},
        {"accept changed",
         [](KeyMap& m) {
             // Accept is compared by its members: a default taken out is written as null and a new
             // key as true, so the defaults that stay are not listed.
             std::erase(m.accept, "space");
             m.accept.push_back("f");
         },
         R"({"accept": {"space": null, "f": true}})"},
        {"a single key moved and one on none",
         [](KeyMap& m) {
             // Fields that hold one key are written as the new name, or as null once cleared; null
             // is what tells "on no key" from "not changed", which is left out.
             m.tilt_left = std::string("z");
             m.screenshot.clear();
         },
         R"({"tilt_left": "z", "screenshot": null})"},
        {"no steer axis", [](KeyMap& m) { m.steer_axis.clear(); }, R"({"steer_axis": null})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir data;
        KeyMap map = KeyMap::Defaults();
        c.change(map);
        ASSERT_TRUE(map.Save(data.path));
        nlohmann::json written = nlohmann::json::parse(c.written);
        written["changes_only"] = true;
        // Compared as parsed JSON, so spacing and the order of members do not matter, but one
        // member too many fails.
        EXPECT_EQ(nlohmann::json::parse(data.Read("keys.json")), written);
        LogCapture log;
        EXPECT_EQ(KeyMap::Load(data.path), map);
        EXPECT_TRUE(log.Errors().empty());
    }
}

// A player's changes written by hand: the defaults they do not name stand, a
// name no key has is left out with a warning, and the rest stands.
TEST(KeyMap, HandWrittenChangesKeepEveryDefaultTheyDoNotName)
{
    TempDir data;
    // Names are case-sensitive: "Up" is refused, while "up" with null takes the default binding
    // away. The bare string "Brake" is read as a list of one.
    data.Write("keys.json", R"({"changes_only": true, "press": {"w": "Brake", "Up": ["Print"], "up": null},
                               "navigate": {"n": "sideways"}, "accept": {"Enter": true},
                               "tilt_right": "X", "colour": "red"})");
    LogCapture log;
    const KeyMap map = KeyMap::Load(data.path);
    KeyMap expected = KeyMap::Defaults();
    expected.press["w"] = {"Brake"};
    expected.press.erase("up");
    // The refused entries leave no trace in the map: tilt_right keeps its default, and neither "n"
    // nor "Enter" is added.
    EXPECT_EQ(map, expected);
    ASSERT_EQ(log.Errors().size(), 5u);
    // The unknown member is reported before the bad names, though it stands last in the file; the
    // others follow in the order press, navigate, accept, tilt_right.
    EXPECT_THAT(log.Errors()[0], HasSubstr("keys.json: a key map has no \"colour\""));
    EXPECT_THAT(log.Errors()[1], HasSubstr("no key is named \"Up\""));
    EXPECT_THAT(log.Errors()[2], HasSubstr("\"n\" cannot move the focus \"sideways\""));
    EXPECT_THAT(log.Errors()[3], HasSubstr("no key is named \"Enter\""));
    EXPECT_THAT(log.Errors()[4], HasSubstr("no key is named \"X\""));
    EXPECT_THAT(data.Read("keys.json"), HasSubstr("colour")) << "the player's file is left as it is";
}

// A key that types a character goes by its place, so an AZERTY or Dvorak
// player drives with the same hand; the others go by what they are.
TEST(KeyMap, CharacterKeysGoByTheirPlaceAndTheOthersByWhatTheyAre)
{
    struct Case
    {
        SDL_Scancode place;
        SDL_Keycode key;
        const char* name;
    };
    // On AZERTY the key at the W place types z and is still "w"; the one at the semicolon place
    // types m and is ";". Caps Lock remapped to Escape types no character, so it goes by its key
    // and is "escape". With no known place, the key's own code gives the name.
    for (const Case c :
         {Case{SDL_SCANCODE_W, SDLK_w, "w"}, Case{SDL_SCANCODE_W, SDLK_z, "w"},
          Case{SDL_SCANCODE_Q, SDLK_a, "q"}, Case{SDL_SCANCODE_E, SDLK_PERIOD, "e"},
          Case{SDL_SCANCODE_SEMICOLON, SDLK_m, ";"}, Case{SDL_SCANCODE_2, 0xe9, "2"},
          Case{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, "escape"},
          Case{SDL_SCANCODE_CAPSLOCK, SDLK_ESCAPE, "escape"},
          Case{SDL_SCANCODE_RETURN, SDLK_RETURN, "return"}, Case{SDL_SCANCODE_SPACE, SDLK_SPACE, "space"},
          Case{SDL_SCANCODE_TAB, SDLK_TAB, "tab"}, Case{SDL_SCANCODE_F12, SDLK_F12, "f12"},
          Case{SDL_SCANCODE_UP, SDLK_UP, "up"}, Case{SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, "keypad enter"},
          Case{SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, "left shift"}, Case{SDL_SCANCODE_UNKNOWN, SDLK_w, "w"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyMap::NameOf(c.place, c.key), c.name);
        EXPECT_TRUE(KeyMap::IsKeyName(c.name));
    }
    // These labels differ from KeyBindings::Label: "escape" is "Escape" here and "Esc" there, and
    // a pad input comes back unchanged.
    for (const auto& [name, label] : std::vector<std::pair<std::string, std::string>>{
             {"w", "W"}, {";", ";"}, {"escape", "Escape"}, {"left shift", "Left Shift"}, {"pad:a", "pad:a"}})
        EXPECT_EQ(KeyMap::LabelOf(name), label) << "on a US layout";
    // Whatever key of a US layout is pressed, the window's name for it is a key's.
    for (int place = 1; place < SDL_NUM_SCANCODES; ++place) {
        // Place 0 is SDL_SCANCODE_UNKNOWN, so the loop starts at 1. SDL returns 0 for a place its
        // layout gives no key; the code built from the scancode then stands in for it.
        const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(place));
        const std::string name = KeyMap::NameOf(place, key ? key : SDL_SCANCODE_TO_KEYCODE(place));
        // An empty name means the key has none to bind by, and the empty string is itself no key
        // name, so such places are passed over.
        if (!name.empty()) {
            EXPECT_TRUE(KeyMap::IsKeyName(name)) << name;
        }
    }
    // Key names are the lower-case ones NameOf gives: the main Enter key is "return", so "enter"
    // is refused along with the capitals.
    for (const char* name : {"W", "Escape", "enter", "\xc3\xa9", "", "gear"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(KeyMap::IsKeyName(name));
    }
}

// A key map that cannot be used gives the defaults with one warning naming the file.
TEST(KeyMap, AnUnusableFileGivesTheDefaultsAndOneWarning)
{
    const std::string deep = "{\"press\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Valid JSON that is refused for its length: the x's alone fill the cap, and the text around
    // them goes past it.
    const std::string big =
        "{\"tilt_left\": \"q\", \"x\": \"" + std::string(KeyMap::kMaxFileBytes, 'x') + "\"}";
    // A value of the wrong type, such as the 3 for "up", makes the whole file unusable, unlike a
    // name no key has, which loses just its own entry.
    for (const std::string& text : {std::string("{\"press\": "), std::string("[1]"), deep, big,
                                    std::string(R"({"press": {"up": 3}})")}) {
        // Cut to 30 characters, because two of the texts are far too long to print when a check
        // fails.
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
    // No "changes_only" here, so this is read as a whole map. "Up" and "up" are different names,
    // and refusing the first must not disturb the second.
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
    // Warnings come in the order press, flip, tilt_left, one for each refused name.
    EXPECT_THAT(log.Errors()[0], HasSubstr("keys.json: no key is named \"Up\""));
    EXPECT_THAT(log.Errors()[1], HasSubstr("no key is named \"gear\""));
    EXPECT_THAT(log.Errors()[2], HasSubstr("no key is named \"Q\""));
}

TEST(KeyMap, PadInputsGoBySdlsNamesAStickByItsHalvesATriggerWhole)
{
    // A stick's axis needs a sign to say which half is meant, so "pad:leftx" is no key name,
    // though it is a valid steer_axis; a trigger has one direction and takes no sign.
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
    // A whole map with no pad input among its keys. Its steer_axis does name one, but that does
    // not count as having pad inputs of its own, so the pad's defaults are still filled in.
    data.Write("keys.json",
               R"({"press": {"up": ["Accelerator"]}, "navigate": {"tab": "next", "n": "sideways"},
                               "accept": ["return", "Enter"], "steer_axis": "pad:lefttrigger"})");
    LogCapture log;
    const KeyMap map = KeyMap::Load(data.path);
    EXPECT_EQ(map.press.at("up"), std::vector<std::string>{"Accelerator"});
    EXPECT_EQ(map.press.at("pad:righttrigger"), KeyMap::Defaults().press.at("pad:righttrigger"))
        << "written before there were pads";
    // The file has no flip table at all, and the pad's default for it is there all the same.
    EXPECT_EQ(map.flip.at("pad:x"), "Gear");
    EXPECT_EQ(map.navigate.at("tab"), "next");
    EXPECT_FALSE(map.navigate.contains("n"));
    EXPECT_EQ(map.navigate.at("pad:dpup"), "up");
    // "Enter" is refused and the pad's default is added, but "space" and "keypad enter" stay out:
    // a whole map's accept list replaces the keyboard defaults.
    EXPECT_THAT(map.accept, ElementsAre("return", "pad:a"));
    EXPECT_EQ(map.steer_axis, "pad:leftx") << "a trigger cannot steer";
    ASSERT_EQ(log.Errors().size(), 3u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("\"n\" cannot move the focus \"sideways\""));
    EXPECT_THAT(log.Errors()[1], HasSubstr("no key is named \"Enter\""));
    EXPECT_THAT(log.Errors()[2], HasSubstr("\"pad:lefttrigger\" is no stick's axis"));

    // One pad input in the press table is enough to stop the filling in, so the table holds that
    // single entry and no defaults.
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
        // Part of the reason given inside the warning's parentheses, so each case must be refused
        // for its own cause.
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
        // Nothing ever writes to the FIFO, so a plain blocking open for reading would hang the
        // test here instead of failing it.
        c.make(data.path / "keys.json");
        LogCapture log;
        const KeyMap map = KeyMap::Load(data.path);
        EXPECT_EQ(map.press, KeyMap::Defaults().press);
        // Exactly one: the refusal must not be followed by a second warning about the text that
        // was never read.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], HasSubstr("keys.json: the key map cannot be used ("));
        EXPECT_THAT(log.Errors()[0], HasSubstr(c.why));
    }
}

// A full disk left keys.json empty, and every later launch warned of it. The key
// map is written durably: on a full disk the old one stays whole, and an empty
// one holds nothing of the player's.
TEST(KeyMap, AFullDiskLeavesTheKeptMapWholeAndAnEmptyOneHoldsNoChange)
{
    TempDir data;
    KeyMap first = KeyMap::Defaults();
    // The map has to differ from the defaults, or Save would leave no file to keep.
    first.tilt_left = "z";
    ASSERT_TRUE(first.Save(data.path));
    const std::string kept = data.Read("keys.json");
    // The outcome comes back as one number: 99 if the save claims success, otherwise the count of
    // warnings. A result of 1 therefore shows both that Save returned false and that it warned
    // once.
    const int warnings = OnAFullDisk([&] {
        LogCapture log;
        KeyMap second = KeyMap::Defaults();
        second.press["w"] = {"Brake"};
        second.press["x"] = {"Camera"};
        return second.Save(data.path) ? 99 : static_cast<int>(log.Errors().size());
    });
    EXPECT_EQ(warnings, 1) << "the failed save said once";
    EXPECT_EQ(data.Read("keys.json"), kept) << "no file cut short";
    EXPECT_FALSE(std::filesystem::exists(DataFile::TemporaryOf(data.path / "keys.json")));

    // An empty file is not treated like JSON that is cut short, which gives a warning: it loads as
    // the defaults in silence and is removed, so the next launch finds no file.
    data.Write("keys.json", ""); // as a full disk used to leave it
    LogCapture log;
    EXPECT_EQ(KeyMap::Load(data.path), KeyMap::Defaults());
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_FALSE(std::filesystem::exists(data.path / "keys.json"));
}
