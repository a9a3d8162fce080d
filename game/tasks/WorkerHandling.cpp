/*
 * Moves the worker figure through one trip per road repair. TaskTarget places it at the reset
 * point and sends it to the work spot, and ResetTarget sends it back. The reset trigger is off on
 * the way out and on for the return, where either that trigger or the delayed WorkerDisable takes
 * the figure out of the scene.
 */
#include "game/tasks/WorkerHandling.h"

#include "engine/anim/Animation.h"
#include "engine/physics/WalkingController.h"
#include "engine/reflect/Binder.h"
#include "game/Names.h"
#include "game/SceneChecks.h"

#include <utility>

#include <fmt/format.h>

void WorkerHandling::Bind(Binder<WorkerHandling>& b)
{
    b.Field("worker", &WorkerHandling::worker)
        .Field("task_target", &WorkerHandling::task_target)
        .Field("reset", &WorkerHandling::reset);
    b.Method("TaskTarget", &WorkerHandling::TaskTarget)
        .Method("WorkerAnim", &WorkerHandling::WorkerAnim)
        .Method("ResetTarget", &WorkerHandling::ResetTarget)
        .Method("WorkerDisable", &WorkerHandling::WorkerDisable);
}

void WorkerHandling::CheckScene(const WorkerHandling& self, SceneProblems& problems)
{
    SceneFields f(self, problems);
    if (GameObject* figure = f.Object("worker")) {
        if (!ComponentNamed(*figure, "WalkingController") || !ComponentNamed(*figure, "Animator"))
            f.Fail("worker", "needs a WalkingController and an Animator");
        if (!HasTaggedCollider(*figure, kTagPerson) || !ComponentNamed(*figure, "RigidBody"))
            f.Fail("worker", "needs a body and a collider tagged \"Person\" for the worker triggers to feel");
    }
    // Worker::OnTriggerEnter picks its action by comparing its object's name, so these exact names
    // are part of what the scene must supply.
    for (const auto& [field, name] : {std::pair{"task_target", "Task"}, std::pair{"reset", "Reset"}})
        if (GameObject* point = f.Object(field);
            point && (point->Name() != name || !ComponentNamed(*point, "Worker")))
            f.Fail(field, fmt::format("must be a Worker trigger named \"{}\"", name));
}

void WorkerHandling::TaskTarget()
{
    GameObject* figure = worker.Get();
    if (GameObject* start = reset.Get()) {
        // The figure is about to be put on this very spot, so the trigger goes off first, and the
        // position is set before the figure is shown.
        start->SetActive(false);
        if (figure)
            figure->Transform().SetPosition(start->Transform().Position());
    }
    if (!figure)
        return;
    figure->SetActive(true);
    if (WalkingController* walker = figure->GetComponent<WalkingController>())
        walker->SetTarget(task_target.Get());
}

void WorkerHandling::WorkerAnim(bool value)
{
    if (Animator* animator = worker ? worker->GetComponent<Animator>() : nullptr)
        animator->SetBool("TaskExecute", value);
}

void WorkerHandling::ResetTarget()
{
    if (WalkingController* walker = worker ? worker->GetComponent<WalkingController>() : nullptr)
        walker->SetTarget(reset.Get());
    if (GameObject* start = reset.Get())
        start->SetActive(true);
    // Covers a figure that has not touched the reset trigger by then; if the trigger came first,
    // this switches off a figure that is already off.
    Invoke("WorkerDisable", kGoneAfter);
}

void WorkerHandling::WorkerDisable()
{
    if (GameObject* figure = worker.Get())
        figure->SetActive(false);
}
