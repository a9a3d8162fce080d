#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Keyboard stand-ins for the phone's controls, from keys.json in the data
// folder (written with the defaults, durably, when missing or empty):
//   {"press": {"up": ["Accelerator"], "escape": ["Pause", "Resume"], ...},
//    "tilt_left": "q", "tilt_right": "e", "screenshot": "f12"}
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
// A gamepad's buttons and axes are keys named "pad:" and SDL's name of them:
// "pad:a", "pad:start", "pad:dpleft", "pad:righttrigger" (pressed past half
// way), "pad:leftx-" and "pad:leftx+" (the stick pushed past half way either
// way). The "steer_axis" steers as far as it is pushed where there are no steer
// buttons (the wheel and tilt schemes). A file that names no pad input keeps
// the pad's defaults.
struct KeyMap
{
    static constexpr size_t kMaxFileBytes = 64 * 1024;
    static constexpr std::string_view kPad = "pad:";

    std::map<std::string, std::vector<std::string>> press;
    std::map<std::string, std::string> flip;
    std::map<std::string, std::string> navigate; // key: "left", "right", "up", "down", "next" or "previous"
    std::vector<std::string> accept;
    std::string steer_axis = "pad:leftx";
    std::string tilt_left = "q";
    std::string tilt_right = "e";
    std::string screenshot = "f12";
    std::string pause_control = "Pause"; // pressed when the window loses focus

    // The name the window gives a key and writes to the input: SDL's, in lower case.
    static std::string NameOf(int32_t sdl_keycode);
    // A pad button's name, and an axis's ("pad:lefttrigger"; `half` -1 or +1 gives a
    // stick's "pad:leftx-" or "pad:leftx+").
    static std::string PadButtonName(int sdl_button);
    static std::string PadAxisName(int sdl_axis, int half = 0);
    // Whether some key or pad input has this name, as the functions above write it.
    static bool IsKeyName(const std::string& name);

    static KeyMap Defaults();
    // The pad's bindings, added to a map that names none.
    static void AddPadDefaults(KeyMap& map);
    // A file that cannot be used (malformed, nested, over kMaxFileBytes, not a plain
    // file: a pipe or /dev/zero is never read) gives the defaults and one warning; a
    // key no real key is named after is left out with a warning of its own.
    static KeyMap Load(const std::filesystem::path& folder);
};
