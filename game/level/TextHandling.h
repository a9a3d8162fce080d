#pragma once
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

class SceneProblems;

// The task text box: the line that tells the player which step comes next.
// Lives on "EventHandling".
class TextHandling final : public Component
{
public:
    static void Bind(Binder<TextHandling>& b);
    // What it reads of its scene, for `--check-scenes`.
    static void CheckScene(const TextHandling& self, SceneProblems& problems);

    // -1 hides the box (keeping its text); a step index shows that step's instruction.
    void TaskTextShow(int index);

private:
    // Scene data.
    Handle<GameObject> task_text; // its child 0 carries the label
    std::vector<std::string> task_objective;
};
