// Leak checking in the sanitizer build of the executables that open a window.
//
// Under a real display the leak check at exit sees the system's GL and D-Bus
// libraries:
// - Mesa unloads its driver (dlclose) when the display closes, before the check.
//   What the driver still held was then referenced from nowhere, and its frames
//   showed as "<unknown module>", which no suppression can name. Every module is
//   marked RTLD_NODELETE before it is closed, so it stays mapped to the end: the
//   driver's allocations are reachable again from its own data, and a frame in
//   any unloaded library keeps its module name.
// - What is left is suppressed by the checked-in list in tools/lsan.supp, built
//   in here. It names system libraries only: a leak of ours is still reported.
// - The sanitizer runtime of GCC 12 takes a dynamic TLS block (Mesa's threads
//   have them) that happens to start at a certain offset in its page for a
//   header of an old glibc, and reads a bogus range from before it; the check's
//   tracer then crashes at exit, after a passing run. Its __tls_get_addr
//   interception is turned off: those blocks are then not searched for
//   pointers, and none of ours live there.
#include <dlfcn.h>
#include <link.h>

extern "C" {

// The executable's definition comes first in the lookup order, ahead of libc's
// and the sanitizer's own, so the libraries' dlclose calls land here.
int dlclose(void* handle)
{
    using Close = int (*)(void*);
    static const auto next = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "dlclose"));
    // Opening it again with RTLD_NODELETE pins it; the close below then only
    // gives back the count.
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && map->l_name[0])
        dlopen(map->l_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    return next(handle);
}

const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

const char* __lsan_default_suppressions()
{
    return
#include "app/sanitize/LeakSuppressions.inc"
        ;
}
}
