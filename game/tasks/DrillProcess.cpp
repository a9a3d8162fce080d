#include "game/tasks/DrillProcess.h"

#include "engine/io/AssetRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Binder.h"
#include "engine/render/LineRenderer.h"
#include "game/Names.h"
#include "game/state/DataStorage.h"
#include "game/tasks/TaskHandling.h"

namespace {
// Where every trail copy is put; its points sit at height 1.1 in its own space,
// which brings them onto the road surface.
constexpr glm::vec3 kTrailPlace{-0.19f, -1.075f, 0.022f};
constexpr float kTrailHeight = 1.1f;
} // namespace

void DrillProcess::Bind(Binder<DrillProcess>& b)
{
    b.Field("skid_template", &DrillProcess::skid_template).State("index", &DrillProcess::index);
    b.Method("SkidGenerate", &DrillProcess::SkidGenerate);
}

void DrillProcess::Start()
{
    if (GameObject* events = Find(kEventHandling))
        task_handling = events->GetComponent<TaskHandling>();
}

bool DrillProcess::Halted() const
{
    const TaskHandling* sequencer = task_handling.Get();
    return sequencer && sequencer->Halted();
}

void DrillProcess::OnTriggerEnter(Collider& other)
{
    if (other.Owner().Tag() != kTagRepairPatch || DataStorage::game_end || Halted() || !skid_template)
        return;
    GameObject& copy = Instantiate(skid_template->Root());
    copy.Transform().SetPosition(kTrailPlace);
    skid = &copy;
    line_renderer = copy.GetComponent<LineRenderer>();
    index = 0;
    InvokeRepeating("SkidGenerate", kStep, kStep);
}

void DrillProcess::OnTriggerExit(Collider& other)
{
    if (other.Owner().Tag() == kTagRepairPatch)
        CancelInvoke();
}

void DrillProcess::SkidGenerate()
{
    LineRenderer* line = line_renderer.Get();
    if (!line || Halted())
        return; // the trail was taken away (the suction step removes it), or the task waits
    const glm::vec3 at = Owner().Transform().Position();
    line->SetPointCount(index + 1);
    line->SetPoint(index, {at.x, kTrailHeight, at.z});
    ++index;
}
