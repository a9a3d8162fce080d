#include "game/tasks/WorkerHandling.h"

#include "engine/anim/Animation.h"
#include "engine/physics/WalkingController.h"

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

void WorkerHandling::TaskTarget()
{
    GameObject* figure = worker.Get();
    if (GameObject* start = reset.Get()) {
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
    Invoke("WorkerDisable", kGoneAfter);
}

void WorkerHandling::WorkerDisable()
{
    if (GameObject* figure = worker.Get())
        figure->SetActive(false);
}
