#pragma once
#include "app/window/KeyMap.h"

#include <string>
#include <vector>

// The actions the settings' key map editor offers, read from and written to a
// KeyMap. An action is what some keys do: press a set of controls (the
// accelerator, with the printing machine's print control that Up also holds),
// flip a slider (the gear lever), or one of the map's single keys (tilt,
// screenshot).
//
// Binding a key to an action makes it that action's only key of its kind (the
// keyboard's, or the pad's buttons and triggers; the stick's halves stay, they
// steer and move the focus) and takes it away from any other action it did, so
// no key does two actions. What else a key does (Esc's going back, the arrows'
// moving the focus) stays as it was.
class KeyBindings
{
public:
    struct Action
    {
        enum class Kind
        {
            Press,
            Flip,
            TiltLeft,
            TiltRight,
            Screenshot
        };
        const char* name; // as the player reads it
        Kind kind;
        std::vector<std::string>
            controls; // Press: the controls, the first one marking the action's keys; Flip: the slider
    };

    static const std::vector<Action>& Actions();

    // The keys and pad inputs that do the action in `map`, in the map's order.
    static std::vector<std::string> KeysOf(const KeyMap& map, int action);
    // `key` does the action from now on (see above); returns the action it was
    // taken from, -1 when it did none.
    static int Bind(KeyMap& map, int action, const std::string& key);

    // A key or pad input as the player reads it: "Up", "W", "Left Shift"; the pad's
    // without a word for the pad ("A", "right trigger", "stick left").
    static std::string Label(const std::string& key);
    static bool IsPad(const std::string& key) { return key.starts_with(KeyMap::kPad); }
    static bool IsStick(const std::string& key); // a stick's half: "pad:leftx-"
};
