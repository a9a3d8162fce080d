#pragma once
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/TaskTypes.h"

#include <vector>

class AnimationHandling;
class CameraControl;
class SoundManager;
class Task;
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

    // What the tasks tell the level above them, which subscribes (the level
    // controller, the task text): the task text's line (-1 hides it), the driving
    // controls and the task box on or off, a work control of the excavator's or the
    // printing machine's (kWorkStartControl, kWorkTaskControl) and the reach of the
    // excavator's sliders, the damage report, the step a wrong pick missed, and the
    // level's end.
    Event<int> task_text{"task text"};
    Event<bool> vehicle_controls{"vehicle controls"};
    Event<bool> task_controls{"task controls"};
    Event<int, bool> excavator_control{"excavator control"};
    Event<int, bool> construct_road_control{"construct-road control"};
    Event<int, int> slider_reach{"slider reach"};
    Event<bool, int, int> damage_report{"damage report"};
    Event<int> missed_step{"missed step"};
    Event<> level_failed{"level failed"};
    Event<> level_complete{"level complete"};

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
    // The printing machine's hopper: the excavator's load taken in, the finish reached.
    void SubscribeHopper();

    // Scene data.
    std::vector<Handle<GameObject>> bricks; // per level: its excavator task's loose bricks, or none

    // Found at start-up on the same object.
    Handle<CameraControl> camera_view;
    Handle<VehicleControl> vehicle_control;
    Handle<AnimationHandling> anim_control;
    Handle<WorkerHandling> worker;
    Handle<SoundManager> sound_manager;

    Handle<Task> current_task;
    int sequence = -1;         // the step expected once the expected one is picked
    int previous_sequence = 0; // the expected step; 5, 6 and -1 while the task winds down
    int sound_index = 0;       // the step whose sound the next TaskSound plays; -1 stops it
};
