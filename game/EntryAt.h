#pragma once
#include "engine/core/Handle.h"

#include <cstddef>
#include <vector>

// The entry of a per-level or per-scheme array of scene data, or nothing. The
// index may come from a stored preference or a play state that is out of step
// with the scene: it must never read past the end.
template <class List> auto EntryAt(List& list, int index) -> decltype(&list[0])
{
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)]
                                                                  : nullptr;
}

// The object or component an entry of a list of scene references points to, or
// nothing when the index is out of range or its target is gone.
template <class T> T* HandleAt(const std::vector<Handle<T>>& list, int index)
{
    const Handle<T>* entry = EntryAt(list, index);
    return entry ? entry->Get() : nullptr;
}
