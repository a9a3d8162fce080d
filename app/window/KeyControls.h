#pragma once
#include "app/window/KeyMap.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class Engine;

// The keyboard standing in for fingers on the phone's controls, as the key map
// has it: a key presses the first of its controls a finger could press, at its
// centre, with a pointer of the key's own, and letting go lifts that pointer; a
// flip key taps its slider; with no steer buttons on screen the steer keys turn
// the wheel; the tilt keys lean the phone. The window feeds it the keys it gets,
// the monkey the keys it makes up.
class KeyControls
{
public:
    explicit KeyControls(KeyMap keys) : keys(std::move(keys)) {}

    const KeyMap& Map() const { return keys; }
    // A key (by the name KeyMap::NameOf gives it) went down or up.
    void Key(Engine& engine, const std::string& key, bool down);
    // The game lost the player's attention: its pause control is pressed.
    void LoseFocus(Engine& engine);
    // Once a frame: the tilt keys lean the phone smoothly, and it rights itself when let go.
    void Lean();

private:
    // True when one of the named controls took the key's press (or its release).
    bool PressControl(Engine& engine, const std::string& key, const std::vector<std::string>& names,
                      bool down);
    void FlipSlider(Engine& engine, const std::string& key, const std::string& name);
    int KeyPointer(const std::string& key); // each key is a pointer of its own
    void SteerWithoutButtons(const std::string& key, const std::string& control, bool down);

    KeyMap keys;
    std::map<std::string, int> key_pointers;
    std::set<std::string> keys_pressing;      // keys holding a control down
    int tilt = 0;                             // -1, 0, +1 from the tilt keys
    std::map<std::string, int> steering_keys; // steer keys held with no steer button on screen
    int key_steer = 0;
};
