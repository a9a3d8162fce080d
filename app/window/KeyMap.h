#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Keyboard stand-ins for the phone's controls, from keys.json in the data
// folder (written with the defaults when missing):
//   {"press": {"up": ["Accelerator"], "escape": ["Pause", "Resume"], ...},
//    "tilt_left": "q", "tilt_right": "e", "screenshot": "f12"}
// A pressed key presses the first of its controls that is on screen, as a finger
// on its centre would (down, then up when the key is let go), so the game's own
// bindings run: arrows or WASD the accelerator, brake and steering, Esc the pause
// button or, on the pause panel, Resume, C the camera button. A single name may
// stand without the list. A "flip" key presses its slider at the end away from
// the knob, as a finger would: R throws the gear lever between drive and reverse.
// Tilt keys move the accelerometer's x smoothly for the tilt scheme.
struct KeyMap
{
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    std::map<std::string, std::vector<std::string>> press;
    std::map<std::string, std::string> flip;
    std::string tilt_left = "q";
    std::string tilt_right = "e";
    std::string screenshot = "f12";
    std::string pause_control = "Pause"; // pressed when the window loses focus

    // The name the window gives a key and writes to the input: SDL's, in lower case.
    static std::string NameOf(int32_t sdl_keycode);
    // Whether some key has this name, as NameOf writes it.
    static bool IsKeyName(const std::string& name);

    static KeyMap Defaults();
    // A file that cannot be used (malformed, nested, over kMaxFileBytes) gives the
    // defaults and one warning; a key no real key is named after is left out with a
    // warning of its own.
    static KeyMap Load(const std::filesystem::path& folder);
};
