// Reads one text as window.json, the window's kept size. What it cannot use
// leaves the defaults; what it takes is in the window's range.
#include "app/window/Window.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzFolder folder("window");
    static const bool quiet = [] {
        Log::SetEcho(false);
        Log::SetLevel(LogLevel::Error);
        return true;
    }();
    (void)quiet;

    folder.Write("window.json", std::string_view(reinterpret_cast<const char*>(data), size));
    const Window::Settings read =
        Window::Settings::Remembered(folder.path / "window.json", Window::Settings());
    if (read.size.x < 320 || read.size.y < 240 || read.size.x > 7680 || read.size.y > 4320 ||
        read.max_fps < 0 || read.max_fps > 1000)
        std::abort(); // a size or frame rate no window takes
    return 0;
}
