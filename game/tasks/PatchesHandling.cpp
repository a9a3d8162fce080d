/*
 * Sets the road's look once at start-up from the current level number, switching on repaired
 * patches for the levels before it and damaged ones for those after it.
 */
#include "game/tasks/PatchesHandling.h"

#include "engine/reflect/Binder.h"
#include "game/Names.h"
#include "game/SceneChecks.h"
#include "game/state/DataStorage.h"

void PatchesHandling::Bind(Binder<PatchesHandling>&)
{
}

void PatchesHandling::CheckScene(const PatchesHandling& self, SceneProblems& problems)
{
    const GameObject& holder = self.Owner();
    SceneFields f(self, problems);
    f.Children("damage", &holder, kHolderCount);
    for (size_t i = 0; i < kHolderCount && i < holder.ChildCount(); ++i)
        f.Children(i == kDamage ? "damage" : "repair", &holder.Child(i), DataStorage::LevelListSize());
}

namespace {
constexpr int kLevelOverLevelTwo = 9; // the tenth level's site covers the third's

void Show(GameObject* holder, int index, bool value)
{
    if (GameObject* patch = holder ? holder->ChildOrNull(index) : nullptr)
        patch->SetActive(value);
}
} // namespace

void PatchesHandling::Start()
{
    damage = Owner().ChildOrNull(kDamage);
    repair = Owner().ChildOrNull(kRepair);
    const int level = DataStorage::current_level;
    // With current_level 4, repair children 0 to 3 and damage children 5 upward come on, and child
    // 4 of both holders is left as the scene has it.
    for (int i = 0; i < DataStorage::LevelCount(); ++i) {
        if (i < level)
            Show(repair.Get(), i, true);
        else if (i > level)
            Show(damage.Get(), i, true);
    }
    // Has to follow the loop, which for level 9 has just switched this patch on.
    if (level == kLevelOverLevelTwo)
        Show(repair.Get(), 2, false); // level 2's site lies under its work
}
