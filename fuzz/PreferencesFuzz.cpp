// Opens one text as the preference store, reads keys of each type, writes one
// and closes. A bad store file, or a value outside its key's range, is set aside
// and the defaults used; none may crash. The folder is in memory (FuzzFolder), so
// the saves' flushes cost next to nothing.
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "fuzz/FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzFolder folder("preferences");
    static const bool quiet = [] {
        Log::SetEcho(false);
        Log::SetLevel(LogLevel::Error);
        Preferences::SetRange("Level", 0, 9); // as the game gives its keys' ranges
        Preferences::SetRange("Music", 0, 1);
        return true;
    }();
    (void)quiet;

    folder.Clear();
    folder.Write(Preferences::kFileName, std::string_view(reinterpret_cast<const char*>(data), size));

    Preferences::Open(folder.path);
    (void)Preferences::GetInt("Level", 0);
    (void)Preferences::GetFloat("Music", 0.5f);
    (void)Preferences::GetString("Name", "crew");
    (void)Preferences::HasKey("Sound");
    // A value its key cannot take is dropped as it is read: walk a copy of the keys.
    std::vector<std::string> keys;
    for (const auto& [key, value] : Preferences::All())
        keys.push_back(key);
    for (const std::string& key : keys) {
        (void)Preferences::GetInt(key);
        (void)Preferences::GetFloat(key);
        (void)Preferences::GetString(key);
    }
    Preferences::SetInt("Level", 3);
    Preferences::SetFloat("Sound", 0.25f);
    Preferences::Close();
    return 0;
}
