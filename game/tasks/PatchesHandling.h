#pragma once
#include "engine/core/GameObject.h"

class SceneProblems;

// The damage and the repaired surface of all ten levels' work sites: sites of
// earlier levels show repaired, later ones still damaged; the current level's
// own site belongs to its task station.
class PatchesHandling final : public Component
{
public:
    static void Bind(Binder<PatchesHandling>& b);
    // What it reads of its scene, for `--check-scenes`.
    static void CheckScene(const PatchesHandling& self, SceneProblems& problems);

protected:
    void Start() override;

private:
    // Its children, each with one child per level.
    enum Holder
    {
        kDamage = 0,
        kRepair = 1,
        kHolderCount,
    };

    Handle<GameObject> damage;
    Handle<GameObject> repair;
};
