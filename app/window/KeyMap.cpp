/*
 * Turns keys.json into a key map and back, and gives keyboard keys and pad inputs the names the
 * map is written in. Load reads the file, tells its two formats apart and hands the JSON to a
 * Reader, which checks names and fills the map; Save goes the other way and writes what Changes
 * finds different from Defaults. NameOf, PadButtonName and PadAxisName make names from SDL input,
 * and IsKeyName checks a written name against those same spellings. A name that fails is dropped
 * with a warning, while a value of the wrong JSON type throws, and Load then falls back to the
 * defaults.
 */
#include "app/window/KeyMap.h"

#include "engine/core/Log.h"
#include "engine/io/DataFile.h"
#include "engine/io/FieldJson.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace {

using nlohmann::json;

// The whole maps earlier builds wrote to a missing keys.json, each its own
// defaults. A file that is one of them holds nothing of the player's, and must
// not pin that build's defaults: read as a whole map, it would drop every key
// added since. Kept as they were written; never change one.
constexpr const char* kEarlierDefaults[] = {
    // one control a key
    R"({"pause_control":"Pause",)"
    R"("press":{"a":"SteerLeft","c":"Camera","d":"SteerRight","down":"Brake","escape":"Pause","left":"SteerLeft","right":"SteerRight","s":"Brake","up":"Accelerator","w":"Accelerator"},)"
    R"("screenshot":"f12",)"
    R"("tilt_left":"q",)"
    R"("tilt_right":"e"})",
    // lists of controls
    R"({"pause_control":"Pause",)"
    R"("press":{"a":["SteerLeft"],"c":["Camera"],"d":["SteerRight"],"down":["Brake"],"escape":["Pause","Resume"],"left":["SteerLeft"],"right":["SteerRight"],"s":["Brake"],"up":["Accelerator"],"w":["Accelerator"]},)"
    R"("screenshot":"f12",)"
    R"("tilt_left":"q",)"
    R"("tilt_right":"e"})",
    // the gear lever
    R"({"flip":{"r":"Gear"},)"
    R"("pause_control":"Pause",)"
    R"("press":{"a":["SteerLeft"],"c":["Camera"],"d":["SteerRight"],"down":["Brake"],"escape":["Pause","Resume"],"left":["SteerLeft"],"right":["SteerRight"],"s":["Brake"],"up":["Accelerator"],"w":["Accelerator"]},)"
    R"("screenshot":"f12",)"
    R"("tilt_left":"q",)"
    R"("tilt_right":"e"})",
    // the printing machine, before the pad
    R"({"flip":{"r":"Gear"},)"
    R"("pause_control":"Pause",)"
    R"("press":{"a":["SteerLeft"],"c":["Camera"],"d":["SteerRight"],"down":["Brake"],"escape":["Pause","Resume"],"left":["SteerLeft"],"return":["Start"],"right":["SteerRight"],"s":["Brake"],"space":["Start"],"up":["Accelerator","Print"],"w":["Accelerator","Print"]},)"
    R"("screenshot":"f12",)"
    R"("tilt_left":"q",)"
    R"("tilt_right":"e"})",
    // the pad and the focus keys (the last whole map written)
    R"({"accept":["return","space","keypad enter","pad:a"],)"
    R"("flip":{"pad:x":"Gear","r":"Gear"},)"
    R"("navigate":{"down":"down","left":"left","pad:dpdown":"down","pad:dpleft":"left","pad:dpright":"right","pad:dpup":"up","pad:leftshoulder":"previous","pad:leftx+":"right","pad:leftx-":"left","pad:lefty+":"down","pad:lefty-":"up","pad:rightshoulder":"next","right":"right","tab":"next","up":"up"},)"
    R"("pause_control":"Pause",)"
    R"("press":{"a":["SteerLeft"],"c":["Camera"],"d":["SteerRight"],"down":["Brake"],"escape":["Pause","Resume","Cancel","VideoCancel","Dismiss","Back"],"left":["SteerLeft"],"pad:a":["Start"],"pad:b":["Cancel","VideoCancel","Dismiss","Back","Resume"],"pad:dpleft":["SteerLeft"],"pad:dpright":["SteerRight"],"pad:lefttrigger":["Brake"],"pad:leftx+":["SteerRight"],"pad:leftx-":["SteerLeft"],"pad:righttrigger":["Accelerator","Print"],"pad:start":["Pause","Resume"],"pad:y":["Camera"],"return":["Start"],"right":["SteerRight"],"s":["Brake"],"space":["Start"],"up":["Accelerator","Print"],"w":["Accelerator","Print"]},)"
    R"("screenshot":"f12",)"
    R"("steer_axis":"pad:leftx",)"
    R"("tilt_left":"q",)"
    R"("tilt_right":"e"})",
};

// Compares parsed values, not text, so a file with other spacing or another order of object keys
// still matches. The order inside a list of controls does count.
bool IsEarlierDefaults(const json& j)
{
    // Parsed once, on the first call, and kept for later ones.
    static const std::vector<json> earlier = [] {
        std::vector<json> parsed;
        for (const char* text : kEarlierDefaults)
            parsed.push_back(json::parse(text));
        return parsed;
    }();
    return std::find(earlier.begin(), earlier.end(), j) != earlier.end();
}

std::string Lower(std::string name)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which the bytes of a non-ASCII key name would be where char is signed.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// Letters, digits and punctuation: the keys a layout moves about.
bool TypesCharacter(SDL_Scancode place)
{
    // SDL numbers the scancodes A to Z, then 1 to 9, then 0, so the range up to 0 covers letters
    // and digits. Return, escape, backspace, tab and space lie between 0 and minus and stay
    // outside both ranges.
    return (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_0) ||
           (place >= SDL_SCANCODE_MINUS && place <= SDL_SCANCODE_SLASH) ||
           place == SDL_SCANCODE_NONUSBACKSLASH;
}

bool TypesCharacter(SDL_Keycode key)
{
    // SDL sets the mask bit in the codes of keys that have no character, such as F1 or the arrows.
    // The comparison with space leaves out space itself and control codes such as return, tab and
    // escape; delete is a control code above that range and needs its own test.
    return (key & SDLK_SCANCODE_MASK) == 0 && key > SDLK_SPACE && key != SDLK_DELETE;
}

// The accept keys are a set: the defaults' in their order, then the others in
// order of name, each once, as the changes read back.
std::vector<std::string> InOrder(const std::vector<std::string>& accept)
{
    // With the defaults return, space, keypad enter, pad:a, the list {x, space, return} comes out
    // as return, space, x. Defaults does not call InOrder, so asking it for the order here cannot
    // recurse.
    std::vector<std::string> ordered;
    for (const std::string& key : KeyMap::Defaults().accept)
        if (std::find(accept.begin(), accept.end(), key) != accept.end())
            ordered.push_back(key);
    // The set both sorts the remaining names and drops repeats.
    std::set<std::string> others(accept.begin(), accept.end());
    for (const std::string& key : ordered)
        others.erase(key);
    ordered.insert(ordered.end(), others.begin(), others.end());
    return ordered;
}

// The mark that tells the two formats apart: Changes writes it as true, and Load reads a file
// without it as a whole map.
constexpr const char* kChangesOnly = "changes_only";
const std::set<std::string> kWays = {"left", "right", "up", "down", "next", "previous"};

// Reads one keys.json's bindings, each name checked, saying what it leaves out.
struct Reader
{
    // A reference, so the string given must outlive the Reader.
    const std::string& file;
    // Load looks at this after reading a whole map, and rewrites the file only while it is still
    // true.
    bool clean = true; // nothing was left out

    bool Known(const std::string& key)
    {
        if (KeyMap::IsKeyName(key))
            return true;
        Log::Warning("{}: no key is named \"{}\" (keys go by their names in lower case: w, space, up, "
                     "\"left shift\"); it is left out",
                     file, key);
        clean = false;
        return false;
    }
    bool Way(const std::string& key, const std::string& way)
    {
        // The way is tested before the key, so an entry wrong in both gets one warning, not two.
        if (kWays.contains(way))
            return Known(key);
        Log::Warning("{}: \"{}\" cannot move the focus \"{}\" (left, right, up, down, next or previous); "
                     "it is left out",
                     file, key, way);
        clean = false;
        return false;
    }
    std::string Axis(const std::string& axis, const std::string& fallback)
    {
        // An empty axis is allowed and means that none steers. Otherwise adding "+" makes the name
        // of half an axis, which IsKeyName accepts for sticks alone: pad:leftx passes as
        // pad:leftx+, while pad:lefttrigger+ is refused.
        if (axis.empty() || KeyMap::IsKeyName(axis + "+"))
            return axis;
        Log::Warning("{}: \"{}\" is no stick's axis (pad:leftx, pad:rightx, ...); \"{}\" steers", file, axis,
                     fallback);
        clean = false;
        return fallback;
    }

    static std::vector<std::string> Controls(const json& names)
    {
        // Takes both the old form, "c": "Camera", and the list form, "c": ["Camera"]. Anything but
        // a string or a list of strings throws.
        return names.is_string() ? std::vector<std::string>{names.get<std::string>()}
                                 : names.get<std::vector<std::string>>();
    }

    // A whole map, as the builds that wrote whole maps read it.
    KeyMap Whole(const json& j)
    {
        const KeyMap map = KeyMap::Defaults();
        KeyMap loaded;
        // A press section replaces the default one entirely, so a key it does not list presses
        // nothing. The defaults stand in only when the section is missing; flip, navigate and
        // accept below follow the same rule.
        if (j.contains("press")) {
            loaded.press.clear();
            for (const auto& [key, names] : j.at("press").items())
                if (Known(key))
                    loaded.press[key] = Controls(names);
        } else {
            loaded.press = map.press;
        }
        loaded.flip = j.value("flip", map.flip);
        std::erase_if(loaded.flip, [&](const auto& entry) { return !Known(entry.first); });
        loaded.navigate = j.value("navigate", map.navigate);
        std::erase_if(loaded.navigate, [&](const auto& entry) { return !Way(entry.first, entry.second); });
        loaded.accept = j.value("accept", map.accept);
        std::erase_if(loaded.accept, [&](const std::string& key) { return !Known(key); });
        // Looks at the raw JSON and not at the loaded map, so a pad name that was refused above
        // still shows that the file's writer knew of the pad. Adding the pad defaults to such a
        // map would bring back bindings the player had removed.
        const auto names_pad = [&j] {
            for (const char* section : {"press", "flip", "navigate"})
                if (j.contains(section))
                    for (const auto& [key, value] : j.at(section).items())
                        if (key.starts_with(KeyMap::kPad))
                            return true;
            if (j.contains("accept"))
                for (const json& key : j.at("accept"))
                    if (key.is_string() && key.get<std::string>().starts_with(KeyMap::kPad))
                        return true;
            return false;
        };
        if (!names_pad()) // a map written before the pad was known
            KeyMap::AddPadDefaults(loaded);
        loaded.accept = InOrder(loaded.accept);
        // An unknown name falls back to the default key, and Known has by then warned and cleared
        // the clean flag.
        const auto key_of = [&](const char* name, const std::string& fallback) {
            const std::string key = j.value(name, fallback);
            return Known(key) ? key : fallback;
        };
        loaded.tilt_left = key_of("tilt_left", map.tilt_left);
        loaded.tilt_right = key_of("tilt_right", map.tilt_right);
        loaded.screenshot = key_of("screenshot", map.screenshot);
        loaded.steer_axis = Axis(j.value("steer_axis", map.steer_axis), map.steer_axis);
        // This names a control and not a key, so it is not checked with Known.
        loaded.pause_control = j.value("pause_control", map.pause_control);
        return loaded;
    }

    // A section of key: value entries over the defaults' own; null removes one.
    template <class Value, class Check>
    void Over(std::map<std::string, Value>& section, const json& j, const char* name, Check check)
    {
        const auto it = j.find(name);
        if (it == j.end())
            return;
        if (!it->is_object())
            throw std::runtime_error(std::string("expects \"") + name + "\" to be an object");
        for (const auto& [key, value] : it->items()) {
            // Null has to be handled before the value is converted, since converting it would
            // throw. The name is not checked here: removing a key the section lacks changes
            // nothing.
            if (value.is_null()) {
                section.erase(key);
                continue;
            }
            Value given;
            // The choice is made at compile time because the two assignments do not both compile
            // for one Value: flip and navigate hold a string, press holds a list.
            if constexpr (std::is_same_v<Value, std::string>)
                given = value.template get<std::string>();
            else
                given = Controls(value);
            // The given value replaces the default one and is not merged with it: "up": ["Print"]
            // leaves up without Accelerator. An entry that fails the check leaves the default
            // binding of that key, if it has one, in place.
            if (check(key, given))
                section[key] = given;
        }
    }

    // A single key over the default: null leaves it on no key.
    std::string KeyOver(const json& j, const char* name, const std::string& fallback)
    {
        const auto it = j.find(name);
        if (it == j.end())
            return fallback;
        if (it->is_null())
            return {};
        const std::string key = it->get<std::string>();
        return Known(key) ? key : fallback;
    }

    KeyMap Changes(const json& j)
    {
        static const std::set<std::string> sections = {
            kChangesOnly, "press",     "flip",       "navigate",   "accept",
            "steer_axis", "tilt_left", "tilt_right", "screenshot", "pause_control"};
        // An unknown section costs a warning but does not stop the known ones from being applied.
        for (const auto& [name, value] : j.items())
            if (!sections.contains(name)) {
                Log::Warning("{}: a key map has no \"{}\"; it is left out", file, name);
                clean = false;
            }
        // Starting from this build's defaults is what lets a key added to them later reach a
        // player whose file does not mention it.
        KeyMap map = KeyMap::Defaults();
        Over(map.press, j, "press", [&](const std::string& key, const auto&) { return Known(key); });
        Over(map.flip, j, "flip", [&](const std::string& key, const auto&) { return Known(key); });
        Over(map.navigate, j, "navigate",
             [&](const std::string& key, const std::string& way) { return Way(key, way); });
        if (const auto it = j.find("accept"); it != j.end()) {
            if (!it->is_object())
                throw std::runtime_error("expects \"accept\" to be an object");
            for (const auto& [key, value] : it->items()) {
                // Erased first in either case, so that a true for a key already in the defaults
                // does not list it twice. InOrder below then puts it back in its usual place.
                std::erase(map.accept, key);
                // False removes the key just as null does. Null is tested first because get<bool>
                // would throw on it.
                if (value.is_null() || !value.get<bool>())
                    continue;
                if (Known(key))
                    map.accept.push_back(key);
            }
        }
        map.accept = InOrder(map.accept);
        map.tilt_left = KeyOver(j, "tilt_left", map.tilt_left);
        map.tilt_right = KeyOver(j, "tilt_right", map.tilt_right);
        map.screenshot = KeyOver(j, "screenshot", map.screenshot);
        // Null is stored as an empty name, the form that Changes turns back into null when saving.
        if (const auto it = j.find("steer_axis"); it != j.end())
            map.steer_axis = it->is_null() ? std::string() : Axis(it->get<std::string>(), map.steer_axis);
        if (const auto it = j.find("pause_control"); it != j.end())
            map.pause_control = it->is_null() ? std::string() : it->get<std::string>();
        return map;
    }
};

// The entries of `section` that differ from `defaults`' own; null for one it lacks.
template <class Value>
void Differences(json& out, const char* name, const std::map<std::string, Value>& section,
                 const std::map<std::string, Value>& defaults)
{
    // The inverse of Reader::Over: laying the result over the same defaults gives the section
    // back. With c removed from press and up cut down to Print, it holds {"c": null, "up":
    // ["Print"]}.
    json changed = json::object();
    for (const auto& [key, value] : defaults)
        if (!section.contains(key))
            changed[key] = nullptr;
    for (const auto& [key, value] : section)
        if (const auto it = defaults.find(key); it == defaults.end() || it->second != value)
            changed[key] = value;
    // A section without differences is left out altogether; Save counts on this to see that
    // nothing changed.
    if (!changed.empty())
        out[name] = changed;
}

} // namespace

std::string KeyMap::NameOf(int sdl_scancode, int32_t sdl_keycode)
{
    // The place is named as on a US keyboard, so bindings keep their position across layouts: on a
    // French layout the key that types A sits where Q is and is named "q". Keys that type no
    // character, and places SDL has no name for, go by their keycode.
    const auto place = static_cast<SDL_Scancode>(sdl_scancode);
    // A character key by its place; so too a key of no character the layout made type one.
    if (place != SDL_SCANCODE_UNKNOWN && (TypesCharacter(place) || TypesCharacter(sdl_keycode)))
        if (std::string name = SDL_GetScancodeName(place); !name.empty())
            return Lower(name);
    return Lower(SDL_GetKeyName(sdl_keycode));
}

// The opposite view from NameOf, meant for showing: what the key types on the current layout. The
// "q" of a French layout is labelled "A". Pad names, and names SDL does not know, come back
// unchanged.
std::string KeyMap::LabelOf(const std::string& name)
{
    if (name.starts_with(kPad))
        return name;
    if (const SDL_Scancode place = SDL_GetScancodeFromName(name.c_str());
        place != SDL_SCANCODE_UNKNOWN && TypesCharacter(place))
        if (const SDL_Keycode key = SDL_GetKeyFromScancode(place); key != SDLK_UNKNOWN)
            return SDL_GetKeyName(key);
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    return key != SDLK_UNKNOWN ? SDL_GetKeyName(key) : name;
}

std::string KeyMap::PadButtonName(int sdl_button)
{
    // SDL returns null for a button it does not know, and a std::string must not be built from
    // null. The resulting "pad:?" is refused by IsKeyName, so a file cannot bind it.
    const char* name =
        SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(sdl_button));
    return std::string(kPad) + (name ? name : "?");
}

std::string KeyMap::PadAxisName(int sdl_axis, int half)
{
    const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(sdl_axis));
    // The sign of half picks the suffix: leftx pushed left gives pad:leftx-, and 0 gives a bare
    // name, as for pad:lefttrigger.
    return std::string(kPad) + (name ? name : "?") + (half < 0 ? "-" : half > 0 ? "+" : "");
}

bool KeyMap::IsKeyName(const std::string& name)
{
    if (name.starts_with(kPad)) {
        const std::string input = name.substr(kPad.size());
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(input.c_str());
        // Building the name again from what SDL found and comparing it accepts the one exact
        // spelling, so pad:A is refused although pad:a is a button.
        if (button != SDL_CONTROLLER_BUTTON_INVALID)
            return PadButtonName(button) == name;
        // The last character is cut off as the possible sign; the empty case is set apart so that
        // size() - 1 does not wrap around.
        const std::string axis = input.empty() ? input : input.substr(0, input.size() - 1);
        const int half = input.ends_with('-') ? -1 : input.ends_with('+') ? 1 : 0;
        const SDL_GameControllerAxis found =
            SDL_GameControllerGetAxisFromString((half ? axis : input).c_str());
        // A trigger moves one way and must have no sign, while a stick's axis must have one. So
        // pad:lefttrigger and pad:leftx- are keys, but pad:lefttrigger+ and pad:leftx are not.
        const bool trigger =
            found == SDL_CONTROLLER_AXIS_TRIGGERLEFT || found == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        return found != SDL_CONTROLLER_AXIS_INVALID && trigger == (half == 0) &&
               PadAxisName(found, half) == name;
    }
    // SDL reads names in any case; only the lower-case one reaches the input. A
    // place has its name; a key that types no character has its own.
    if (const SDL_Scancode place = SDL_GetScancodeFromName(name.c_str());
        place != SDL_SCANCODE_UNKNOWN && Lower(SDL_GetScancodeName(place)) == name)
        return true;
    // A character key is refused by its typed name, because NameOf reports it by place: é on a
    // French layout arrives as "2", and a binding to "é" would not be matched.
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    return key != SDLK_UNKNOWN && !TypesCharacter(key) && Lower(SDL_GetKeyName(key)) == name;
}

KeyMap KeyMap::Defaults()
{
    KeyMap map;
    // Up also prints with the road printing machine, whose start button is Space or Enter.
    map.press = {{"up", {"Accelerator", "Print"}},
                 {"w", {"Accelerator", "Print"}},
                 {"space", {"Start"}},
                 {"return", {"Start"}},
                 {"down", {"Brake"}},
                 {"s", {"Brake"}},
                 {"left", {"SteerLeft"}},
                 {"a", {"SteerLeft"}},
                 {"right", {"SteerRight"}},
                 {"d", {"SteerRight"}},
                 {"escape", {"Pause", "Resume", "Cancel", "VideoCancel", "Dismiss", "Back"}},
                 {"c", {"Camera"}}};
    map.flip = {{"r", "Gear"}};
    map.navigate = {{"left", "left"}, {"right", "right"}, {"up", "up"}, {"down", "down"}, {"tab", "next"}};
    // The order here is the one InOrder follows. Some of these keys also stand in press, and so
    // have both a control and a use for the focus.
    map.accept = {"return", "space", "keypad enter"};
    AddPadDefaults(map);
    return map;
}

void KeyMap::AddPadDefaults(KeyMap& map)
{
    // Inserting into a map leaves existing entries alone, so a binding already made for one of
    // these inputs is kept.
    map.press.insert({{"pad:righttrigger", {"Accelerator", "Print"}},
                      {"pad:lefttrigger", {"Brake"}},
                      {"pad:dpleft", {"SteerLeft"}},
                      {"pad:leftx-", {"SteerLeft"}},
                      {"pad:dpright", {"SteerRight"}},
                      {"pad:leftx+", {"SteerRight"}},
                      {"pad:a", {"Start"}},
                      {"pad:b", {"Cancel", "VideoCancel", "Dismiss", "Back", "Resume"}},
                      {"pad:start", {"Pause", "Resume"}},
                      {"pad:y", {"Camera"}}});
    map.flip.insert({"pad:x", "Gear"});
    map.navigate.insert({{"pad:dpleft", "left"},
                         {"pad:dpright", "right"},
                         {"pad:dpup", "up"},
                         {"pad:dpdown", "down"},
                         {"pad:leftx-", "left"},
                         {"pad:leftx+", "right"},
                         {"pad:lefty-", "up"},
                         {"pad:lefty+", "down"},
                         {"pad:rightshoulder", "next"},
                         {"pad:leftshoulder", "previous"}});
    // The accept keys are a list, which would take a second pad:a, hence the search first.
    if (std::find(map.accept.begin(), map.accept.end(), "pad:a") == map.accept.end())
        map.accept.push_back("pad:a");
}

json KeyMap::Changes(const KeyMap& defaults) const
{
    // The mark is there from the start, so a result of size 1 means no difference from the
    // defaults.
    json out = {{kChangesOnly, true}};
    Differences(out, "press", press, defaults.press);
    Differences(out, "flip", flip, defaults.flip);
    Differences(out, "navigate", navigate, defaults.navigate);
    // Written as an object, unlike the list of a whole map, so that it can also record removals:
    // dropping space and adding x gives {"space": null, "x": true}.
    json accepted = json::object();
    for (const std::string& key : defaults.accept)
        if (std::find(accept.begin(), accept.end(), key) == accept.end())
            accepted[key] = nullptr;
    for (const std::string& key : accept)
        if (std::find(defaults.accept.begin(), defaults.accept.end(), key) == defaults.accept.end())
            accepted[key] = true;
    if (!accepted.empty())
        out["accept"] = accepted;
    const auto single = [&out](const char* name, const std::string& value, const std::string& fallback) {
        // An empty value becomes null, which the Reader takes as a key or control deliberately
        // left unset, as opposed to one the file does not mention.
        if (value != fallback)
            out[name] = value.empty() ? json(nullptr) : json(value);
    };
    single("steer_axis", steer_axis, defaults.steer_axis);
    single("tilt_left", tilt_left, defaults.tilt_left);
    single("tilt_right", tilt_right, defaults.tilt_right);
    single("screenshot", screenshot, defaults.screenshot);
    single("pause_control", pause_control, defaults.pause_control);
    return out;
}

KeyMap KeyMap::WithChanges(const json& changes, const std::string& file)
{
    // The file name serves only for the warnings. Nothing is caught here, so the caller must be
    // ready for the exception a value of the wrong type throws.
    Reader reader{file};
    return reader.Changes(changes);
}

KeyMap KeyMap::Load(const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / kFile;
    const std::string shown = file.string();
    const DataFile::Contents contents = DataFile::Read(file, kMaxFileBytes);
    // The refused file is left where it is, and the warning gives the reason.
    if (contents.status == DataFile::Contents::Status::Refused) {
        Log::Warning("{}: the key map cannot be used ({}); using the default keys", shown, contents.why);
        return Defaults();
    }
    if (contents.status == DataFile::Contents::Status::Missing)
        return Defaults();
    // A failed removal does no harm: the same file would be met again at the next Load and lead to
    // the same defaults.
    std::error_code ignored;
    // An empty file (one a full disk left) holds nothing of the player's.
    if (contents.text.empty()) {
        std::filesystem::remove(file, ignored);
        return Defaults();
    }
    try {
        // Outside input, guarded as the preferences are: a plain file no bigger than
        // a key map, nothing nested deeper than one, and only names a real key has.
        const json j = ParseJsonText(contents.text, 3);
        if (!j.is_object())
            throw std::runtime_error("expects {\"changes_only\": true, \"press\": {...}, ...}");
        Reader reader{shown};
        // The mark must be the boolean true; with another value the file is read as a whole map.
        // This test comes first, so a file of changes is not compared with the earlier defaults.
        if (j.contains(kChangesOnly) && j.at(kChangesOnly) == true)
            return reader.Changes(j);
        // Has to come before Whole, which would take the old build's bindings for the player's own
        // choices and save them as changes.
        if (IsEarlierDefaults(j)) {
            std::filesystem::remove(file, ignored);
            return Defaults();
        }
        // A whole map the player changed: from now on only its changes are kept,
        // so the keys added later reach it. One read with a warning stays as it
        // is, for the player to mend.
        const KeyMap whole = reader.Whole(j);
        // Saving replaces the whole map with its differences from the defaults, so the next Load
        // takes the shorter path through Reader::Changes. Had a name been left out, saving would
        // erase what the player wrote.
        if (reader.clean)
            whole.Save(folder);
        return whole;
    } catch (const std::exception& e) {
        // One value of the wrong type gives up the entire map, so a half-read one is not returned.
        Log::Warning("{}: the key map cannot be used ({}); using the default keys", shown, e.what());
        return Defaults();
    }
}

bool KeyMap::Save(const std::filesystem::path& folder) const
{
    const std::filesystem::path file = folder / kFile;
    const json changes = Changes(Defaults());
    std::error_code error;
    // Size 1 is the mark alone. Removing a file that was not there returns false without setting
    // the error, and that counts as success; only a real failure is reported.
    if (changes.size() == 1) {
        // No change: no file, and the defaults of later builds apply as they come.
        if (!std::filesystem::remove(file, error) && error) {
            Log::Warning("{}: the key map could not be reset to the defaults: {}", file.string(),
                         error.message());
            return false;
        }
        return true;
    }
    std::filesystem::create_directories(folder, error);
    // Write returns the reason for a failure, and an empty string when it succeeded.
    if (const std::string failure = DataFile::Write(file, changes.dump(2) + "\n"); !failure.empty()) {
        Log::Warning("{}: the key map could not be kept: {}", file.string(), failure);
        return false;
    }
    return true;
}
