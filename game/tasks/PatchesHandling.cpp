#include "game/tasks/PatchesHandling.h"

#include "game/state/DataStorage.h"

void PatchesHandling::Bind(Binder<PatchesHandling>&)
{
}

namespace {
void Show(GameObject* holder, int index, bool value)
{
    if (holder && index >= 0 && static_cast<size_t>(index) < holder->ChildCount())
        holder->Child(static_cast<size_t>(index)).SetActive(value);
}
} // namespace

void PatchesHandling::Start()
{
    if (Owner().ChildCount() < 2)
        return;
    damage = &Owner().Child(0);
    repair = &Owner().Child(1);
    const int level = DataStorage::current_level;
    for (int i = 0; i < kLevels; ++i) {
        if (i < level)
            Show(repair.Get(), i, true);
        else if (i > level)
            Show(damage.Get(), i, true);
    }
    if (level == 9)
        Show(repair.Get(), 2, false); // level 2's site lies under the last level's work
}
