#pragma once
#include <cstddef>

// The entry of a per-level or per-scheme array of scene data, or nothing. The
// index may come from a stored preference or a play state that is out of step
// with the scene: it must never read past the end.
template <class List> auto EntryAt(List& list, int index) -> decltype(&list[0])
{
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)]
                                                                  : nullptr;
}
