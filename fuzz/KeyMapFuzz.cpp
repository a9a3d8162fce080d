// Reads one text as keys.json in a folder of its own. A key map that cannot be
// used gives the defaults with a warning; none may crash, every key the map
// keeps is a real key's name (or none), and what it keeps of the file reads
// back the same.
#include "app/window/KeyMap.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzFolder folder("keymap");
    static const bool quiet = [] {
        Log::SetEcho(false);
        Log::SetLevel(LogLevel::Error);
        return true;
    }();
    (void)quiet;

    folder.Clear();
    folder.Write("keys.json", std::string_view(reinterpret_cast<const char*>(data), size));
    const KeyMap map = KeyMap::Load(folder.path);
    for (const auto& [key, controls] : map.press)
        if (!KeyMap::IsKeyName(key))
            std::abort(); // a name no key has reached the input
    for (const std::string& key : {map.tilt_left, map.tilt_right, map.screenshot})
        if (!key.empty() && !KeyMap::IsKeyName(key))
            std::abort();
    if (!map.Save(folder.path) || !(KeyMap::Load(folder.path) == map))
        std::abort(); // its changes did not read back as the map
    return 0;
}
