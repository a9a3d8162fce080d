#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

// Keyboard stand-ins for the phone's controls. The defaults are built in;
// keys.json in the configuration folder holds only the player's changes over
// them, so defaults added later reach every player. With no changes there is
// no file.
//   {"changes_only": true,
//    "press": {"w": ["Brake"], "up": null},       set a key's controls; null removes a default
//    "flip": {"g": "Gear", "r": null},
//    "navigate": {"pad:leftx-": null},
//    "accept": {"f": true, "space": null},       true adds a key, null removes a default one
//    "tilt_left": "z", "screenshot": null}       a single key; null leaves it on no key
// A file without "changes_only" is a whole map as earlier builds wrote it: one
// that equals the defaults some earlier build wrote holds no change and is
// removed; any other is read as those builds read it (a section it names
// replaces the default one, a map naming no pad input keeps the pad's
// defaults) and kept from then on as its changes over the defaults (unless
// something in it was left out with a warning: it stays for the player to mend).
//
// A pressed key presses the first of its controls that is on screen, as a finger
// on its centre would (down, then up when the key is let go), so the game's own
// bindings run: arrows or WASD the accelerator, brake and steering, Esc the pause
// button or, on the pause panel, Resume, C the camera button. A single name may
// stand without the list. A "flip" key presses its slider at the end away from
// the knob, as a finger would: R throws the gear lever between drive and reverse.
// Tilt keys move the accelerometer's x smoothly for the tilt scheme.
//
// Where no control of a key's is on screen, the focus keys take over (UiFocus):
// "navigate" moves the focus (arrows, Tab, Shift+Tab; the d-pad and the left
// stick, the shoulders), "accept" presses the focused control (Enter, Space, the
// pad's A). The arrows keep to driving while the level's pedals are on screen.
//
// Keys go by SDL's names in lower case. A key that types a character (letters,
// digits, punctuation) goes by its place on the keyboard, named as that place is
// on a US layout (SDL's scancode name): "w" is the key above "s" whatever the
// layout prints on it, so WASD, Q E, R and C keep to the same hand on an AZERTY
// or Dvorak keyboard. Every other key goes by what it is (SDL's keycode name):
// "escape", "return", "space", "tab", "f12", "up", "left shift".
//
// A gamepad's buttons and axes are keys named "pad:" and SDL's name of them:
// "pad:a", "pad:start", "pad:dpleft", "pad:righttrigger" (pressed past half
// way), "pad:leftx-" and "pad:leftx+" (the stick pushed past half way either
// way). The "steer_axis" steers as far as it is pushed where there are no steer
// buttons (the wheel and tilt schemes).
struct KeyMap
{
    static constexpr size_t kMaxFileBytes = 64 * 1024;
    static constexpr std::string_view kPad = "pad:";
    static constexpr std::string_view kFile = "keys.json";

    std::map<std::string, std::vector<std::string>> press;
    std::map<std::string, std::string> flip;
    std::map<std::string, std::string> navigate; // key: "left", "right", "up", "down", "next" or "previous"
    std::vector<std::string> accept;
    std::string steer_axis = "pad:leftx";
    std::string tilt_left = "q";
    std::string tilt_right = "e";
    std::string screenshot = "f12";
    std::string pause_control = "Pause"; // pressed when the window loses focus

    bool operator==(const KeyMap&) const = default;

    // The name the window gives a key event and writes to the input: by its place
    // (`sdl_scancode`) for a key that types a character, else by what it is
    // (`sdl_keycode`). An event with no place goes by the keycode alone.
    static std::string NameOf(int sdl_scancode, int32_t sdl_keycode);
    // What the player reads on the key of that name, on the keyboard's layout as
    // SDL has it (a window open): "w" is "Z" on AZERTY; "escape" is "Escape". A pad
    // input's name is its own label.
    static std::string LabelOf(const std::string& name);
    // A pad button's name, and an axis's ("pad:lefttrigger"; `half` -1 or +1 gives a
    // stick's "pad:leftx-" or "pad:leftx+").
    static std::string PadButtonName(int sdl_button);
    static std::string PadAxisName(int sdl_axis, int half = 0);
    // Whether some key or pad input has this name, as the functions above write it.
    static bool IsKeyName(const std::string& name);

    static KeyMap Defaults();
    // The pad's bindings, added to a map that names none.
    static void AddPadDefaults(KeyMap& map);

    // What keys.json holds for this map: "changes_only" and the bindings that
    // differ from `defaults`, as the format above has them.
    nlohmann::json Changes(const KeyMap& defaults) const;
    // The defaults with the changes of a file that has "changes_only"; `file`
    // names it in warnings. A binding no real key is named for is left out with a
    // warning, and the rest stands.
    static KeyMap WithChanges(const nlohmann::json& changes, const std::string& file);

    // The defaults and the changes in `folder`'s keys.json. A file that cannot be
    // used (malformed, nested, over kMaxFileBytes, not a plain file: a pipe or
    // /dev/zero is never read) gives the defaults and one warning; a key no real
    // key is named after is left out with a warning of its own.
    static KeyMap Load(const std::filesystem::path& folder);
    // Keeps this map's changes over the defaults in `folder`'s keys.json, written
    // durably; with none the file is removed. False, with a warning naming the
    // file, when that could not be done.
    bool Save(const std::filesystem::path& folder) const;
};
