#pragma once
#include "engine/core/GameObject.h"
#include "game/TaskTypes.h"

#include <vector>

class AnimationHandling;
class CameraControl;
class GameManager;
class SoundManager;
class Task;
class TextHandling;
class VehicleControl;
class WorkerHandling;

// The level's task sequencer: carries the current station's task from its start
// to its completion. A road repair runs as steps the player picks one at a time
// (a minor repair scans, fills and rolls; a major one runs every step): each
// right pick plays its sound and advances, a wrong one fails the level when the
// running clip ends. Lives on "EventHandling".
class TaskHandling final : public Component
{
public:
    static void Bind(Binder<TaskHandling>& b);

    void TaskExecute(TaskType task);
    void ExecutionSequence(int value);
    void AnimationCompletion();
    void TaskComplete();

    int road_repairing_current_task = 0; // the last step picked right; read by the tool triggers

    int ExpectedStep() const { return previous_sequence; }

    // The level is over, or waits for the answer to a video offer (see
    // GameManager): the task and its tools must not move on.
    bool Halted() const;
    bool LevelOver() const;
    // A station of that type has started its task, and the task has not completed.
    bool Running(TaskType type) const;

protected:
    void Start() override;

private:
    void Wait();
    void SequenceCheck();
    void AnimationPlay();
    void TaskSound();
    void AddRigidbody();

    // Scene data.
    std::vector<Handle<GameObject>> bricks; // per level: its excavator task's loose bricks, or none

    // Found at start-up on the same object.
    Handle<GameManager> manager;
    Handle<CameraControl> camera_view;
    Handle<VehicleControl> vehicle_control;
    Handle<AnimationHandling> anim_control;
    Handle<WorkerHandling> worker;
    Handle<TextHandling> text_handling;
    Handle<SoundManager> sound_manager;

    Handle<Task> current_task;
    int sequence = -1;         // the step expected once the expected one is picked
    int previous_sequence = 0; // the expected step; 5, 6 and -1 while the task winds down
    int sound_index = 0;       // the step whose sound the next TaskSound plays; -1 stops it
};
