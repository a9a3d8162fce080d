#include "app/window/KeyMap.h"

#include "engine/core/Log.h"
#include "engine/io/FieldJson.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

std::string KeyMap::NameOf(int32_t sdl_keycode)
{
    std::string name = SDL_GetKeyName(sdl_keycode);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

bool KeyMap::IsKeyName(const std::string& name)
{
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
                 {"escape", {"Pause", "Resume"}},
                 {"c", {"Camera"}}};
    map.flip = {{"r", "Gear"}};
    return map;
}

KeyMap KeyMap::Load(const std::filesystem::path& folder)
{
    using nlohmann::json;
    KeyMap map = Defaults();
    const std::filesystem::path file = folder / "keys.json";
    std::ifstream in(file);
    if (!in) {
        json defaults = {{"press", map.press},           {"flip", map.flip},
                         {"tilt_left", map.tilt_left},   {"tilt_right", map.tilt_right},
                         {"screenshot", map.screenshot}, {"pause_control", map.pause_control}};
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        std::ofstream(file) << defaults.dump(2) << "\n";
        return map;
    }
    try {
        // Outside input, guarded as the preferences are: no file too big to be a key
        // map, nothing nested deeper than one, and only names a real key has.
        const std::string text{std::istreambuf_iterator<char>(in.rdbuf()), {}};
        if (text.size() > kMaxFileBytes)
            throw std::runtime_error("bigger than " + std::to_string(kMaxFileBytes) + " bytes");
        const json j = ParseJsonText(text, 3);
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
        const auto key_of = [&](const char* name, const std::string& fallback) {
            const std::string key = j.value(name, fallback);
            return known(key) ? key : fallback;
        };
        loaded.tilt_left = key_of("tilt_left", map.tilt_left);
        loaded.tilt_right = key_of("tilt_right", map.tilt_right);
        loaded.screenshot = key_of("screenshot", map.screenshot);
        loaded.pause_control = j.value("pause_control", map.pause_control);
        return loaded;
    } catch (const std::exception& e) {
        Log::Warning("{}: the key map cannot be used ({}); using the default keys", file.string(), e.what());
        return map;
    }
}
