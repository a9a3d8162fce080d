/*
 * Reads and edits a KeyMap in terms of the player's actions, and words its keys for display. An
 * action is known by its index in the Actions list, which says where in the map its keys live: the
 * press lists, the flip table or a single-key field. KeysOf searches that place, and Bind uses
 * KeysOf and Unbind to clear old bindings before it writes the new one. Nothing is kept between
 * calls but constant tables; the changes go straight into the caller's map.
 */
#include "app/window/KeyBindings.h"

#include <SDL.h>
#include <algorithm>
#include <map>

namespace {

using Kind = KeyBindings::Action::Kind;

bool Has(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Points into the map itself, so Bind and Unbind write through it. Press and Flip have no such
// field and give null.
std::string* SingleKey(KeyMap& map, Kind kind)
{
    switch (kind) {
    case Kind::TiltLeft:
        return &map.tilt_left;
    case Kind::TiltRight:
        return &map.tilt_right;
    case Kind::Screenshot:
        return &map.screenshot;
    default:
        return nullptr;
    }
}

const std::string* SingleKey(const KeyMap& map, Kind kind)
{
    // The cast only lets both overloads share one switch: nothing is written, and the result is
    // const again.
    return SingleKey(const_cast<KeyMap&>(map), kind);
}

// The key no longer does the action; a key left doing nothing leaves the map.
void Unbind(KeyMap& map, const KeyBindings::Action& action, const std::string& key)
{
    // Only this action's controls leave the key's list: a key that presses Accelerator, Print and
    // one more control keeps that last one when it stops accelerating.
    if (action.kind == Kind::Press) {
        const auto it = map.press.find(key);
        if (it == map.press.end())
            return;
        std::erase_if(it->second, [&](const std::string& control) { return Has(action.controls, control); });
        if (it->second.empty())
            map.press.erase(it);
    } else if (action.kind == Kind::Flip) {
        // A key flips one slider, so its entry goes only when that slider is this action's.
        if (const auto it = map.flip.find(key); it != map.flip.end() && it->second == action.controls.front())
            map.flip.erase(it);
    } else if (std::string* single = SingleKey(map, action.kind); single && *single == key) {
        // An empty name stands for no key, and KeysOf leaves it out.
        single->clear();
    }
}

} // namespace

// The order is part of the interface, since KeysOf and Bind take indexes into it. Press and Flip
// entries need at least one control, because their first is read without a check.
const std::vector<KeyBindings::Action>& KeyBindings::Actions()
{
    // Up holds the printing machine's print control as it holds the accelerator;
    // Esc resumes from the pause panel as it pauses.
    static const std::vector<Action> actions = {
        {"Accelerate", Kind::Press, {"Accelerator", "Print"}},
        {"Brake", Kind::Press, {"Brake"}},
        {"Steer left", Kind::Press, {"SteerLeft"}},
        {"Steer right", Kind::Press, {"SteerRight"}},
        {"Reverse", Kind::Flip, {"Gear"}},
        {"Pause", Kind::Press, {"Pause", "Resume"}},
        {"Camera", Kind::Press, {"Camera"}},
        {"Start or print", Kind::Press, {"Start"}},
        {"Tilt left", Kind::TiltLeft, {}},
        {"Tilt right", Kind::TiltRight, {}},
        {"Screenshot", Kind::Screenshot, {}},
    };
    return actions;
}

std::vector<std::string> KeyBindings::KeysOf(const KeyMap& map, int index)
{
    std::vector<std::string> keys;
    if (index < 0 || static_cast<size_t>(index) >= Actions().size())
        return keys;
    const Action& action = Actions()[static_cast<size_t>(index)];
    if (action.kind == Kind::Press) {
        // Only the first control counts: a key that presses Print without Accelerator is not
        // listed as accelerating.
        for (const auto& [key, controls] : map.press)
            if (Has(controls, action.controls.front()))
                keys.push_back(key);
    } else if (action.kind == Kind::Flip) {
        for (const auto& [key, slider] : map.flip)
            if (slider == action.controls.front())
                keys.push_back(key);
    } else if (const std::string* single = SingleKey(map, action.kind); single && !single->empty()) {
        keys.push_back(*single);
    }
    // The keyboard's first, named keys before letters ("Up, W"), as the help lists
    // them; the pad's buttons before the stick.
    std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        // A stick's half is a pad input as well, so it has to be tested first.
        const auto rank = [](const std::string& key) {
            return IsStick(key) ? 3 : IsPad(key) ? 2 : key.size() == 1 ? 1 : 0;
        };
        return rank(a) < rank(b);
    });
    return keys;
}

// Takes the key from the other actions, then drops this action's old keys of the same kind, then
// writes the new one. A pad button put on Brake so leaves its keyboard keys alone. Tilt and
// screenshot have room for one key, so there the new key replaces the old one of either kind.
int KeyBindings::Bind(KeyMap& map, int index, const std::string& key)
{
    if (index < 0 || static_cast<size_t>(index) >= Actions().size())
        return -1;
    const Action& action = Actions()[static_cast<size_t>(index)];
    // If the map had the key on several actions, it is taken from them all and the highest index
    // is returned.
    int taken_from = -1;
    for (int other = 0; other < static_cast<int>(Actions().size()); ++other)
        if (other != index && Has(KeysOf(map, other), key)) {
            // KeysOf returned a list of its own, so the map can be changed while going through the
            // actions.
            Unbind(map, Actions()[static_cast<size_t>(other)], key);
            taken_from = other;
        }
    // The new key replaces the action's keys of its kind.
    for (const std::string& held : KeysOf(map, index))
        if (IsPad(held) == IsPad(key) && !IsStick(held))
            Unbind(map, action, held);
    if (action.kind == Kind::Press) {
        std::vector<std::string>& controls = map.press[key];
        // Ahead of what else the key presses: the player's binding comes first.
        controls.insert(controls.begin(), action.controls.begin(), action.controls.end());
        // Drops later repeats of what was just put in front. A key that pressed Print and X, bound
        // to Accelerate, goes from Accelerator, Print, Print, X to Accelerator, Print, X.
        for (auto it = controls.begin() + static_cast<long>(action.controls.size()); it != controls.end();)
            it = Has(action.controls, *it) ? controls.erase(it) : it + 1;
    } else if (action.kind == Kind::Flip) {
        // This replaces the slider the key flipped before, if it had one.
        map.flip[key] = action.controls.front();
    } else if (std::string* single = SingleKey(map, action.kind)) {
        *single = key;
    }
    return taken_from;
}

bool KeyBindings::IsStick(const std::string& key)
{
    // The pad prefix is needed as well as the sign, or the keyboard's own minus key would pass for
    // a stick.
    return IsPad(key) && (key.ends_with('-') || key.ends_with('+'));
}

std::string KeyBindings::Label(const std::string& key)
{
    if (IsPad(key)) {
        static const std::map<std::string, std::string> pad = {
            {"a", "A"},
            {"b", "B"},
            {"x", "X"},
            {"y", "Y"},
            {"back", "Back"},
            {"guide", "Guide"},
            {"start", "Start"},
            {"leftstick", "left stick press"},
            {"rightstick", "right stick press"},
            {"leftshoulder", "left shoulder"},
            {"rightshoulder", "right shoulder"},
            {"dpup", "d-pad up"},
            {"dpdown", "d-pad down"},
            {"dpleft", "d-pad left"},
            {"dpright", "d-pad right"},
            {"misc1", "share"},
            {"paddle1", "paddle 1"},
            {"paddle2", "paddle 2"},
            {"paddle3", "paddle 3"},
            {"paddle4", "paddle 4"},
            {"touchpad", "touchpad"},
            {"lefttrigger", "left trigger"},
            {"righttrigger", "right trigger"},
            {"leftx-", "stick left"},
            {"leftx+", "stick right"},
            {"lefty-", "stick up"},
            {"lefty+", "stick down"},
            {"rightx-", "right stick left"},
            {"rightx+", "right stick right"},
            {"righty-", "right stick up"},
            {"righty+", "right stick down"},
        };
        const auto it = pad.find(key.substr(KeyMap::kPad.size()));
        // An input the table lacks is shown by its name without the prefix.
        return it != pad.end() ? it->second : key.substr(KeyMap::kPad.size());
    }
    // As this layout prints it ("w" is Z on AZERTY), but for the two a keyboard
    // prints otherwise than SDL names them.
    const SDL_Keycode code = SDL_GetKeyFromName(key.c_str());
    // Comparing key codes rather than text accepts the name in upper or lower case, as SDL does. A
    // name SDL does not know matches neither and goes on to LabelOf.
    if (code == SDLK_RETURN)
        return "Enter";
    if (code == SDLK_ESCAPE)
        return "Esc";
    return KeyMap::LabelOf(key);
}
