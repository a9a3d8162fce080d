#pragma once
#include "engine/core/GameObject.h"
#include "game/TaskTypes.h"

class SceneProblems;
class TaskHandling;

// A task station: where one task of the level's chain is done. Parking in its
// zone starts it; it puts the vehicle at its work position and hands the work
// to the task sequencer. It also owns the patch animations of a road repair.
// Stations are named "Task" and their index in the chain: Task0, Task1, ...
class Task final : public Component
{
public:
    static void Bind(Binder<Task>& b);
    // A road repair's station: what the repair finds below it, for `--check-scenes`.
    static void CheckScene(const Task& self, SceneProblems& problems);

    // The current station: the active object named "Task" + the play state's task index.
    static Task* Current();

    void StartTask();
    void ActiveCurrentParking();
    bool NextParkingActive();
    void Sucking();
    void Filling();

    TaskType Type() const { return task_type; }
    RepairingType RepairType() const { return repair_type; }
    RepairingShape RepairShape() const { return repair_shape; }

protected:
    void Start() override;

private:
    // The children of its "Patches".
    enum PatchChild
    {
        kDamagePatch = 0,
        kRepairPatch = 1,
        kPatchCount,
    };

    // Started by name, by the sequencer at the suck and fill steps.
    // The suction and filling steps: 2 s after the pick, held while a video
    // offer is open, dropped once the level is over.
    Routine SuckTask();
    Routine RepairTask();
    bool OfferOpen() const;
    bool LevelOver() const;

    // Scene data.
    Handle<GameObject> next_parking;
    TaskType task_type = TaskType::None;
    RepairingType repair_type = RepairingType::None;
    RepairingShape repair_shape = RepairingShape::None;

    // Found at start-up; the last three on road-repair stations only.
    Handle<TaskHandling> task_handling;
    Handle<GameObject> damage_patch;
    Handle<GameObject> repair_patch;
    Handle<GameObject> truck_position;
};
