#pragma once
#include "engine/core/GameObject.h"

class SceneProblems;

// Sends the worker figure out to the work spot when a road repair starts and
// back to its reset point when it is done. Lives on "EventHandling".
class WorkerHandling final : public Component
{
public:
    static void Bind(Binder<WorkerHandling>& b);
    // What it reads of its scene, for `--check-scenes`.
    static void CheckScene(const WorkerHandling& self, SceneProblems& problems);

    void TaskTarget();
    void WorkerAnim(bool value);
    void ResetTarget();

private:
    static constexpr float kGoneAfter = 3.5f; // seconds after it sets off back

    void WorkerDisable();

    // Scene data.
    Handle<GameObject> worker; // walks, has the animator flag "TaskExecute", collider tagged "Person"
    Handle<GameObject> task_target;
    Handle<GameObject> reset;
};
