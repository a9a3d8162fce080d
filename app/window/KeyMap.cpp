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

std::string KeyMap::NameOf(int32_t sdl_keycode)
{
    std::string name = SDL_GetKeyName(sdl_keycode);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

std::string KeyMap::PadButtonName(int sdl_button)
{
    const char* name =
        SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(sdl_button));
    return std::string(kPad) + (name ? name : "?");
}

std::string KeyMap::PadAxisName(int sdl_axis, int half)
{
    const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(sdl_axis));
    return std::string(kPad) + (name ? name : "?") + (half < 0 ? "-" : half > 0 ? "+" : "");
}

bool KeyMap::IsKeyName(const std::string& name)
{
    if (name.starts_with(kPad)) {
        const std::string input = name.substr(kPad.size());
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(input.c_str());
        if (button != SDL_CONTROLLER_BUTTON_INVALID)
            return PadButtonName(button) == name;
        const std::string axis = input.empty() ? input : input.substr(0, input.size() - 1);
        const int half = input.ends_with('-') ? -1 : input.ends_with('+') ? 1 : 0;
        const SDL_GameControllerAxis found =
            SDL_GameControllerGetAxisFromString((half ? axis : input).c_str());
        const bool trigger =
            found == SDL_CONTROLLER_AXIS_TRIGGERLEFT || found == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        return found != SDL_CONTROLLER_AXIS_INVALID && trigger == (half == 0) &&
               PadAxisName(found, half) == name;
    }
    // SDL reads names in any case; only the lower-case one reaches the input.
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    return key != SDLK_UNKNOWN && NameOf(key) == name;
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
    map.accept = {"return", "space", "keypad enter"};
    AddPadDefaults(map);
    return map;
}

void KeyMap::AddPadDefaults(KeyMap& map)
{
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
    if (std::find(map.accept.begin(), map.accept.end(), "pad:a") == map.accept.end())
        map.accept.push_back("pad:a");
}

KeyMap KeyMap::Load(const std::filesystem::path& folder)
{
    using nlohmann::json;
    KeyMap map = Defaults();
    const std::filesystem::path file = folder / "keys.json";
    const DataFile::Contents contents = DataFile::Read(file, kMaxFileBytes);
    if (contents.status == DataFile::Contents::Status::Refused) {
        Log::Warning("{}: the key map cannot be used ({}); using the default keys", file.string(),
                     contents.why);
        return map;
    }
    // An empty file holds nothing of the player's: one a full disk left, written anew.
    if (contents.status == DataFile::Contents::Status::Missing || contents.text.empty()) {
        json defaults = {{"press", map.press},
                         {"flip", map.flip},
                         {"navigate", map.navigate},
                         {"accept", map.accept},
                         {"steer_axis", map.steer_axis},
                         {"tilt_left", map.tilt_left},
                         {"tilt_right", map.tilt_right},
                         {"screenshot", map.screenshot},
                         {"pause_control", map.pause_control}};
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        if (const std::string failure = DataFile::Write(file, defaults.dump(2) + "\n"); !failure.empty())
            Log::Warning("{}: the default keys could not be written for the player to change: {}",
                         file.string(), failure);
        return map;
    }
    try {
        // Outside input, guarded as the preferences are: a plain file no bigger than
        // a key map, nothing nested deeper than one, and only names a real key has.
        const json j = ParseJsonText(contents.text, 3);
        if (!j.is_object())
            throw std::runtime_error("expects {\"press\": {...}, ...}");
        const auto known = [&file](const std::string& key) {
            if (IsKeyName(key))
                return true;
            Log::Warning("{}: no key is named \"{}\" (keys go by their names in lower case: w, space, up, "
                         "\"left shift\"); it is left out",
                         file.string(), key);
            return false;
        };
        KeyMap loaded;
        if (j.contains("press")) {
            loaded.press.clear();
            for (const auto& [key, names] : j.at("press").items())
                if (known(key))
                    loaded.press[key] = names.is_string() ? std::vector<std::string>{names.get<std::string>()}
                                                          : names.get<std::vector<std::string>>();
        } else {
            loaded.press = map.press;
        }
        loaded.flip = j.value("flip", map.flip);
        std::erase_if(loaded.flip, [&](const auto& entry) { return !known(entry.first); });
        loaded.navigate = j.value("navigate", map.navigate);
        std::erase_if(loaded.navigate, [&](const auto& entry) {
            static const std::set<std::string> ways = {"left", "right", "up", "down", "next", "previous"};
            if (ways.contains(entry.second))
                return !known(entry.first);
            Log::Warning("{}: \"{}\" cannot move the focus \"{}\" (left, right, up, down, next or previous); "
                         "it is left out",
                         file.string(), entry.first, entry.second);
            return true;
        });
        loaded.accept = j.value("accept", map.accept);
        std::erase_if(loaded.accept, [&](const std::string& key) { return !known(key); });
        const auto names_pad = [&j] {
            for (const char* section : {"press", "flip", "navigate"})
                if (j.contains(section))
                    for (const auto& [key, value] : j.at(section).items())
                        if (key.starts_with(kPad))
                            return true;
            if (j.contains("accept"))
                for (const json& key : j.at("accept"))
                    if (key.is_string() && key.get<std::string>().starts_with(kPad))
                        return true;
            return false;
        };
        if (!names_pad()) // a map written before the pad was known
            AddPadDefaults(loaded);
        const auto key_of = [&](const char* name, const std::string& fallback) {
            const std::string key = j.value(name, fallback);
            return known(key) ? key : fallback;
        };
        loaded.tilt_left = key_of("tilt_left", map.tilt_left);
        loaded.tilt_right = key_of("tilt_right", map.tilt_right);
        loaded.screenshot = key_of("screenshot", map.screenshot);
        loaded.steer_axis = j.value("steer_axis", map.steer_axis);
        if (!loaded.steer_axis.empty() && !IsKeyName(loaded.steer_axis + "+")) {
            Log::Warning("{}: \"{}\" is no stick's axis (pad:leftx, pad:rightx, ...); \"{}\" steers",
                         file.string(), loaded.steer_axis, map.steer_axis);
            loaded.steer_axis = map.steer_axis;
        }
        loaded.pause_control = j.value("pause_control", map.pause_control);
        return loaded;
    } catch (const std::exception& e) {
        Log::Warning("{}: the key map cannot be used ({}); using the default keys", file.string(), e.what());
        return map;
    }
}
