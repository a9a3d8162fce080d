/*
 * Starts one station's task and plays the patch clips of a road repair. StartTask moves the
 * vehicle to the work position, then passes the task type to TaskHandling, which later starts
 * SuckTask or RepairTask here as those steps are picked. Both routines wait, look again at the
 * level's state, and then play a clip on a patch that Start found. On completion TaskHandling
 * calls NextParkingActive to open the next zone. Which station is current depends on
 * DataStorage::count_task alone.
 */
#include "game/tasks/Task.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Binder.h"
#include "game/Names.h"
#include "game/PlayClip.h"
#include "game/SceneChecks.h"
#include "game/state/DataStorage.h"
#include "game/tasks/TaskHandling.h"

#include <fmt/format.h>

namespace {
std::string Where(glm::vec3 p)
{
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}
} // namespace

void Task::Bind(Binder<Task>& b)
{
    b.Field("next_parking", &Task::next_parking)
        .Field("task_type", &Task::task_type)
        .Field("repair_type", &Task::repair_type)
        .Field("repair_shape", &Task::repair_shape);
    // TaskHandling starts SuckTask and RepairTask by these strings, so a renamed method must be
    // changed there as well.
    b.Method("StartTask", &Task::StartTask)
        .Method("ActiveCurrentParking", &Task::ActiveCurrentParking)
        .Method("Sucking", &Task::Sucking)
        .Method("Filling", &Task::Filling)
        .Method("SuckTask", &Task::SuckTask)
        .Method("RepairTask", &Task::RepairTask);
}

void Task::CheckScene(const Task& self, SceneProblems& problems)
{
    const GameObject& station = self.Owner();
    SceneFields f(self, problems);
    if (self.task_type == TaskType::Excavator) {
        const GameObject* parking = station.FindChild("Parking");
        if (!parking || parking->ChildCount() == 0)
            f.Fail("task_type", "an excavator station needs a child \"Parking\" holding the marker it shows");
    }
    if (self.task_type != TaskType::RepairRoad)
        return;
    const GameObject* patches = station.FindChild("Patches");
    // The child count is tested before Child is called, so a station with too few patches is
    // reported without reaching for a missing one.
    if (!patches || patches->ChildCount() < kPatchCount || !PlaysClip(patches->Child(kDamagePatch), "Suck") ||
        !PlaysClip(patches->Child(kRepairPatch), "FillPatch"))
        f.Fail("task_type", "a road repair needs \"Patches\": a damage patch with Suck, a repair "
                            "patch with FillPatch");
    if (!station.FindChild("Position"))
        f.Fail("task_type", "a road repair needs a child \"Position\" for the truck");
    if (!HasTaggedCollider(station, kTagRepairPatch))
        f.Fail("task_type", "a road repair needs a collider tagged \"RepairPatch\"");
    // A missing value falls back to -1, the same number as None in both enums, so one test catches
    // both cases.
    for (const char* field : {"repair_type", "repair_shape"})
        if (f.Int(field).value_or(-1) < 0)
            f.Fail(field, "a road repair needs one");
}

Task* Task::Current()
{
    if (!Engine::Exists())
        return nullptr;
    // Looked up by name on each call, so the answer follows count_task at once: with 2 it is the
    // object "Task2". Null means there is no such station in the scene, or that it has no Task.
    GameObject* station = Engine::Current().Scene().Find("Task" + std::to_string(DataStorage::count_task));
    return station ? station->GetComponent<Task>() : nullptr;
}

void Task::Start()
{
    if (GameObject* events = Find(kEventHandling))
        task_handling = events->GetComponent<TaskHandling>();
    if (task_type != TaskType::RepairRoad)
        return;
    if (GameObject* patches = Owner().FindChild("Patches")) {
        damage_patch = patches->ChildOrNull(kDamagePatch);
        repair_patch = patches->ChildOrNull(kRepairPatch);
    }
    truck_position = Owner().FindChild("Position");
}

void Task::StartTask()
{
    if (task_type == TaskType::RepairRoad) {
        GameObject* vehicle = FindWithTag(kTagPlayer);
        // truck_position is set only by Start, and only for a road repair whose "Position" child
        // exists; without it the vehicle stays where it parked and the task still begins.
        if (vehicle && truck_position) {
            vehicle->Transform().SetPosition(truck_position->Transform().Position());
            Log::Debug("{}    {}", Where(vehicle->Transform().Position()),
                       Where(truck_position->Transform().Position()));
        }
    }
    if (TaskHandling* sequencer = task_handling.Get())
        sequencer->TaskExecute(task_type);
}

void Task::ActiveCurrentParking()
{
    Log::Debug("nhghghgg");
    if (GameObject* minimap = Find("MiniMapCircle"))
        minimap->SetActive(false);
    GameObject* parking = Owner().FindChild("Parking");
    if (GameObject* marker = parking ? parking->ChildOrNull(0) : nullptr)
        marker->SetActive(true);
}

// False means no further zone is linked, which TaskHandling::TaskComplete takes as the end of the
// level. A true result has already switched the zone on, so this is no mere query.
bool Task::NextParkingActive()
{
    GameObject* zone = next_parking.Get();
    if (!zone)
        return false;
    zone->SetActive(true);
    return true;
}

void Task::Sucking()
{
    StartRoutine("SuckTask");
}

void Task::Filling()
{
    StartRoutine("RepairTask");
}

// Halted is also true once the level is over, so that case is taken out here. Otherwise the
// routines waiting for the offer to close would go on waiting after the level's end instead of
// reaching their own LevelOver test.
bool Task::OfferOpen() const
{
    const TaskHandling* sequencer = task_handling.Get();
    return sequencer && sequencer->Halted() && !sequencer->LevelOver();
}

bool Task::LevelOver() const
{
    const TaskHandling* sequencer = task_handling.Get();
    return sequencer && sequencer->LevelOver();
}

Routine Task::SuckTask()
{
    co_await Seconds(2);
    co_await WaitUntil([this] { return !OfferOpen(); });
    if (LevelOver())
        co_return;
    // The trail is the copy DrillProcess made. Once it is destroyed, a second from now,
    // DrillProcess's line handle is empty and its repeating SkidGenerate draws nothing.
    if (GameObject* skid = Find("Skid(Clone)"))
        Destroy(*skid, 1.0f);
    PlayClip(damage_patch.Get(), "Suck");
}

Routine Task::RepairTask()
{
    co_await Seconds(2);
    co_await WaitUntil([this] { return !OfferOpen(); });
    if (LevelOver())
        co_return;
    PlayClip(repair_patch.Get(), "FillPatch");
}
