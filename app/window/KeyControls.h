#pragma once
#include "app/window/KeyMap.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class Engine;
class GameObject;

// The keyboard and the gamepad standing in for fingers on the phone's controls,
// as the key map has it: a key presses the first of its controls a finger could
// press, at its centre, with a pointer of the key's own, and letting go lifts
// that pointer; a flip key taps its slider; with no steer buttons on screen the
// steer keys and the stick turn the wheel and lean the phone; the tilt keys lean
// it. A key none of whose controls is on screen moves or presses the focus
// (UiFocus) instead, and a held one repeats. A key that pauses, or presses the
// focus, closes an ad. The window feeds it the keys and pad inputs it gets, the
// monkey the keys it makes up.
class KeyControls
{
public:
    explicit KeyControls(KeyMap keys) : keys(std::move(keys)) {}

    const KeyMap& Map() const { return keys; }
    // A key (by the name KeyMap gives it) went down or up.
    void Key(Engine& engine, const std::string& key, bool down);
    // The control a press of the key would land on now; null when none of its is on screen.
    GameObject* PressedBy(const std::string& key) const;
    // The steer axis is pushed this far, -1..+1.
    void Steer(float value);
    // The game lost the player's attention: its pause control is pressed.
    void LoseFocus(Engine& engine);
    // Once a frame, with the seconds it took: the tilt keys lean the phone
    // smoothly, and it rights itself when let go; held focus keys repeat.
    void Frame(Engine& engine, float seconds);

private:
    static constexpr float kRepeatAfter = 0.4f; // s a focus key is held before it repeats
    static constexpr float kRepeatEvery = 0.1f;

    // True when one of the named controls took the key's press (or its release).
    bool PressControl(Engine& engine, const std::string& key, const std::vector<std::string>& names,
                      bool down);
    static GameObject* FirstPressable(const std::vector<std::string>& names);
    bool FlipSlider(Engine& engine, const std::string& key, const std::string& name);
    int KeyPointer(const std::string& key); // each key is a pointer of its own
    void SteerWithoutButtons(const std::string& key, const std::string& control, bool down);
    void HoldWheel();
    // The focus keys: a key none of whose controls took it moves or presses the focus.
    void Focus(Engine& engine, const std::string& key, bool down);
    void Navigate(Engine& engine, const std::string& way);
    bool Driving() const; // a control the arrows drive with is on screen
    bool ClosesAd(const std::string& key) const;

    KeyMap keys;
    std::map<std::string, int> key_pointers;
    std::set<std::string> keys_pressing; // keys holding a control down
    std::set<std::string> keys_focusing; // keys holding the focused control down
    struct Moving
    {
        std::string way;
        float next; // s to its next repeat
    };
    std::map<std::string, Moving> keys_moving; // held focus keys
    int tilt = 0;                              // -1, 0, +1 from the tilt keys
    std::map<std::string, int> steering_keys;  // steer keys held with no steer button on screen
    int key_steer = 0;
    float stick_steer = 0;
    bool holding_wheel = false;
};
