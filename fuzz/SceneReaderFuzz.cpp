// Feeds one text to the scene reader as a scene file and as a prefab file, so an
// input may place instances of itself. The reader must answer every text with a
// plan or problems, never a crash.
#include "engine/core/Log.h"
#include "engine/io/SceneLoader.h"
#include "fuzz/FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzFolder assets("scene");
    static const bool quiet = [] {
        Log::SetEcho(false);
        Log::SetLevel(LogLevel::Error);
        return true;
    }();
    (void)quiet;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    assets.Clear();
    assets.Write("scenes/input.json", text);
    assets.Write("prefabs/Input.json", text);

    SceneProblems problems;
    SceneReader reader(assets.path, problems);
    if (std::optional<SceneSpec> scene = reader.ReadScene("input.json"))
        (void)scene->object_count;
    (void)reader.ReadPrefab("Input");
    (void)problems.Joined();
    return 0;
}
