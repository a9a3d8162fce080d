// Reads one input as a sprite's PNG file for its size: a size, or an
// EngineError saying it is not a PNG; never a crash.
#include "engine/core/EngineError.h"
#include "engine/ui/PngSize.h"
#include "fuzz/FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzFolder folder("png");
    folder.Write("sprite.png", std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        (void)PngSize(folder.path / "sprite.png");
    } catch (const EngineError&) {
    }
    return 0;
}
