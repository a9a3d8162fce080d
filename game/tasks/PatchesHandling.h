#pragma once
#include "engine/core/GameObject.h"

// The damage and the repaired surface of all ten levels' work sites: sites of
// earlier levels show repaired, later ones still damaged; the current level's
// own site belongs to its task station.
class PatchesHandling final : public Component
{
public:
    static void Bind(Binder<PatchesHandling>& b);

protected:
    void Start() override;

private:
    Handle<GameObject> damage; // child 0: one child per level
    Handle<GameObject> repair; // child 1: one child per level
};
