#pragma once
#include "engine/core/GameObject.h"
#include "game/TaskTypes.h"

class SceneProblems;

// What a work vehicle is to its level, written onto its prefab from its record in
// assets/levels.json: the work it does, whether the pedals drive it, how the chase
// camera follows it, whether its level stands the printing machine at its place.
// The level's parts ask the vehicle in play for these instead of its number, so a
// vehicle added to the records needs no code of theirs.
class VehicleKind final : public Component
{
public:
    static void Bind(Binder<VehicleKind>& b);
    static void CheckScene(const VehicleKind& self, SceneProblems& problems);

    // Scene data.
    TaskType task_type = TaskType::RepairRoad;
    // Driven by the pedals through its VehicleController; one that is not moves by its
    // own controls (the printing machine's start and print buttons), shown instead.
    bool driven = true;
    float camera_height = 7;
    float camera_distance = 12;
    // The panel of its own controls whose start control its level shows (the
    // excavator's arm, the printing machine's start and print); none for the truck.
    Handle<GameObject> controls;
    // Its level switches the printing machine on and stands it at the level's place:
    // the machine's own level, and the excavator's, which loads it.
    bool places_machine = false;
};
