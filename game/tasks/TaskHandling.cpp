/*
 * Runs a station's task from TaskExecute to TaskComplete and raises events for the level to act
 * on. Construction completes at once, an excavator task when the hopper reports its load handed
 * over, and a road repair after a chain of picks and clips. In that chain ExecutionSequence checks
 * a pick against previous_sequence and advances it, and AnimationCompletion uses the advanced
 * value to offer the next step or close up. TaskComplete opens the next zone and moves count_task
 * on, or ends the level. Timed steps go through Invoke by method name, so what they need is kept
 * in fields.
 */
#include "game/tasks/TaskHandling.h"

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Binder.h"
#include "game/EntryAt.h"
#include "game/state/DataStorage.h"
#include "game/state/LevelStatus.h"
#include "game/state/SoundManager.h"
#include "game/tasks/AnimationHandling.h"
#include "game/tasks/Task.h"
#include "game/tasks/WorkerHandling.h"
#include "game/world/CameraControl.h"
#include "game/world/CoasterTrigger.h"
#include "game/world/VehicleControl.h"
#include "game/world/VehicleManager.h"

namespace {
constexpr int kClosing = kRoll + 1;   // the last step's clip has ended: the vehicle closes up
constexpr int kClosed = kRoll + 2;    // "End" has ended: the worker goes back, the task completes
constexpr float kRetrySeconds = 0.1f; // how often a step held by a video offer looks again
} // namespace

void TaskHandling::Bind(Binder<TaskHandling>& b)
{
    b.Field("bricks", &TaskHandling::bricks);
    b.State("road_repairing_current_task", &TaskHandling::road_repairing_current_task)
        .State("sequence", &TaskHandling::sequence)
        .State("previous_sequence", &TaskHandling::previous_sequence)
        .State("sound_index", &TaskHandling::sound_index);
    // Wait, AnimationPlay, TaskSound and TaskComplete are invoked by these strings, so a new name
    // must be changed in both places.
    b.Method("TaskExecute", &TaskHandling::TaskExecute)
        .Method("ExecutionSequence", &TaskHandling::ExecutionSequence)
        .Method("AnimationCompletion", &TaskHandling::AnimationCompletion)
        .Method("TaskComplete", &TaskHandling::TaskComplete)
        .Method("Wait", &TaskHandling::Wait)
        .Method("AnimationPlay", &TaskHandling::AnimationPlay)
        .Method("TaskSound", &TaskHandling::TaskSound);
}

void TaskHandling::Start()
{
    camera_view = GetComponent<CameraControl>();
    vehicle_control = GetComponent<VehicleControl>();
    anim_control = GetComponent<AnimationHandling>();
    worker = GetComponent<WorkerHandling>();
    sound_manager = GetComponent<SoundManager>();
    SubscribeHopper();
}

void TaskHandling::SubscribeHopper()
{
    // Without a vehicle manager, a current machine or a hopper on it, nothing is subscribed and
    // the level runs without these links.
    const VehicleManager* vehicles = VehicleManager::Of(*this);
    GameObject* machine = vehicles ? vehicles->Vehicle(vehicles->MachineId()) : nullptr;
    CoasterTrigger* hopper = machine ? machine->GetComponentInChildren<CoasterTrigger>() : nullptr;
    if (!hopper)
        return;
    // The hopper asks this at the time of loading, so a load counts only between the start of an
    // excavator task and its completion.
    hopper->accepts_load = [this] { return Running(TaskType::Excavator); };
    hopper->handed_over.Subscribe(*this, [this] { TaskComplete(); });
    // Reaching the finish starts the station that count_task names by then, with no parking
    // involved.
    hopper->finish_reached.Subscribe(*this, [] {
        if (Task* station = Task::Current())
            station->StartTask();
        else
            Log::Warning("The road's finish was reached, but there is no station Task{} to start",
                         DataStorage::count_task);
    });
}

bool TaskHandling::Halted() const
{
    return LevelStatus::Halted();
}

bool TaskHandling::LevelOver() const
{
    return LevelStatus::Over();
}

bool TaskHandling::Running(TaskType type) const
{
    const Task* station = current_task.Get();
    // TaskComplete moves the chain on without forgetting the station.
    return station && station->Type() == type && station == Task::Current();
}

void TaskHandling::TaskExecute(TaskType task)
{
    // Fixed before the switch because the construction case calls TaskComplete straight away, and
    // that gives up when no station is set.
    current_task = Task::Current();
    if (task == TaskType::RepairRoad || task == TaskType::Excavator) {
        task_text.Raise(-1); // the line that led here is done with
        vehicle_controls.Raise(false);
        if (VehicleControl* v = vehicle_control.Get())
            v->StopInput(1);
    }
    switch (task) {
    case TaskType::RepairRoad:
        if (CameraControl* camera = camera_view.Get())
            camera->TaskView(1);
        // Wait runs after 1 s and AnimationPlay 4 s after that, so the vehicle opens 5 s after the
        // task starts, with the worker already sent on his way.
        Invoke("Wait", 1);
        break;
    case TaskType::Excavator:
        AddRigidbody();
        excavator_control.Raise(kWorkTaskControl, true);
        if (CameraControl* camera = camera_view.Get())
            camera->TaskView(1);
        break;
    case TaskType::ConstructRoad:
        construct_road_control.Raise(kWorkTaskControl, false);
        // Nothing is waited for here: the next zone opens and count_task moves on within this same
        // call.
        TaskComplete();
        break;
    case TaskType::None:
        break;
    }
}

void TaskHandling::Wait()
{
    if (WorkerHandling* w = worker.Get())
        w->TaskTarget();
    Invoke("AnimationPlay", 4);
    SequenceCheck();
}

// Sets only the step after the scan; previous_sequence begins at 0, so the scan is the first right
// pick in either repair. A minor repair starts with sequence 3: picking 0 makes the expected step
// 3 and sequence 4, picking 3 makes them 4 and 5, and picking 4 makes them 5 and 6, which starts
// the closing. A major repair starts with 1 and so passes through every step.
void TaskHandling::SequenceCheck()
{
    const Task* station = current_task.Get();
    if (!station)
        return;
    if (station->RepairType() == RepairingType::MinorRepair)
        sequence = kFill;
    else if (station->RepairType() == RepairingType::MajorRepair)
        sequence = kDrill;
}

void TaskHandling::AnimationPlay()
{
    if (AnimationHandling* a = anim_control.Get()) {
        a->AnimationPlay("Open");
        a->PlayerBackCollider("Open");
    }
}

void TaskHandling::ExecutionSequence(int value)
{
    task_text.Raise(-1);
    // A wrong pick returns before any step state changes, so previous_sequence still names the
    // step that was missed.
    if (value != previous_sequence) {
        // Nothing more now: the end of the running clip fails the level and names this step.
        missed_step.Raise(previous_sequence);
        DataStorage::game_end = true;
        return;
    }
    if (value <= kFill) { // rolling has no sound
        // Invoke passes no argument, so the step is left in a field for TaskSound to read when its
        // delay is up.
        sound_index = value;
        Invoke("TaskSound", value == kDrill ? 5.0f : 3.0f);
    }
    road_repairing_current_task = value;
    // The order matters: the expected step takes the old sequence before that moves on. Reversed,
    // a step would be skipped.
    previous_sequence = sequence;
    sequence += 1;
    if (Task* station = current_task.Get()) {
        if (value == kFill)
            station->StartRoutine("RepairTask");
        else if (value == kSuck)
            station->StartRoutine("SuckTask");
    }
}

void TaskHandling::AnimationCompletion()
{
    // ExecutionSequence has already advanced this at the pick, so it is the step to offer next,
    // not the one whose clip has just ended. It is copied because the closing cases below
    // overwrite the field.
    const int expected = previous_sequence;
    if (expected <= kRoll) {
        task_text.Raise(expected);
        if (AnimationHandling* a = anim_control.Get())
            a->ActivateBtnAnimation(expected);
    }
    const Task* station = current_task.Get();
    auto report = [&] {
        if (station)
            damage_report.Raise(true, static_cast<int>(station->RepairType()),
                                static_cast<int>(station->RepairShape()));
    };
    switch (expected) {
    case kScan:
    case kSuck:
    case kRoll:
        task_controls.Raise(true);
        break;
    case kDrill:
        report();
        break;
    case kFill:
        // The damage report comes once, right after the scan. For a minor repair the next step is
        // then the filling; a major one had its report at the drilling, so here it gets the task
        // box.
        if (station && station->RepairType() == RepairingType::MinorRepair)
            report();
        else
            task_controls.Raise(true);
        break;
    case kClosing:
        // Set so that the end of the "End" clip, reported through this same method, lands in the
        // kClosed case.
        previous_sequence = kClosed;
        if (AnimationHandling* a = anim_control.Get()) {
            a->AnimationPlay("End");
            a->PlayerBackCollider("Close");
        }
        if (WorkerHandling* w = worker.Get())
            w->WorkerAnim(false);
        break;
    case kClosed:
        previous_sequence = -1;
        if (WorkerHandling* w = worker.Get())
            w->ResetTarget();
        Invoke("TaskComplete", 4);
        break;
    default:
        break;
    }
}

void TaskHandling::TaskSound()
{
    if (LevelOver())
        return;
    if (SoundManager* sound = sound_manager.Get())
        sound->TaskSound(sound_index);
    // The first call plays the step's sound and books a second with -1, which matches no step, so
    // the chain stops there. Drilling, picked at 0 s, sounds at 5 s and gets its -1 at 17 s.
    if (sound_index == kScan || sound_index == kSuck || sound_index == kFill) {
        sound_index = -1;
        Invoke("TaskSound", 3);
    } else if (sound_index == kDrill) {
        sound_index = -1;
        Invoke("TaskSound", 12);
    }
}

void TaskHandling::TaskComplete()
{
    // While a video offer is open the call books itself again every 0.1 s, so the completion is
    // delayed, not lost. Once the level is over it is dropped.
    if (Halted()) {
        if (!LevelOver())
            Invoke("TaskComplete", kRetrySeconds); // once the offer is answered
        return;
    }
    Task* station = current_task.Get();
    if (!station)
        return; // no task has started: there is nothing to complete
    // The call itself opens the next zone. With none linked this was the last station, and
    // count_task stays as it is.
    if (!station->NextParkingActive()) {
        DataStorage::game_end = true;
        level_complete.Raise();
        return;
    }
    if (station->Type() == TaskType::RepairRoad) {
        if (CameraControl* camera = camera_view.Get())
            camera->ResetCamera();
        vehicle_controls.Raise(true);
        task_controls.Raise(false);
        if (VehicleControl* v = vehicle_control.Get())
            v->StopInput(0);
    }
    // From here Task::Current looks for the next station while current_task keeps the finished
    // one. That difference makes Running false, so the hopper takes no more loads for this task.
    DataStorage::count_task += 1;
}

void TaskHandling::AddRigidbody()
{
    GameObject* group = HandleAt(bricks, DataStorage::current_level);
    if (!group)
        return;
    // Taken out of its parent so that the bricks no longer follow it once they have bodies of
    // their own.
    group->SetParent(nullptr, true);
    for (size_t i = 0; i < group->ChildCount(); ++i)
        if (!group->Child(i).GetComponent<RigidBody>())
            group->Child(i).AddComponent<RigidBody>();
}
