#include "game/tasks/PatchesHandling.h"

#include "game/Names.h"
#include "game/state/DataStorage.h"

void PatchesHandling::Bind(Binder<PatchesHandling>&)
{
}

namespace {
void Show(GameObject* holder, int index, bool value)
{
    if (GameObject* patch = holder ? holder->ChildOrNull(index) : nullptr)
        patch->SetActive(value);
}
} // namespace

void PatchesHandling::Start()
{
    damage = Owner().ChildOrNull(0);
    repair = Owner().ChildOrNull(1);
    const int level = DataStorage::current_level;
    for (int i = 0; i < kLevelCount; ++i) {
        if (i < level)
            Show(repair.Get(), i, true);
        else if (i > level)
            Show(damage.Get(), i, true);
    }
    if (level == kLastLevel)
        Show(repair.Get(), 2, false); // level 2's site lies under the last level's work
}
