#pragma once
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

class SceneProblems;
class Text;

// The task text box: the line that tells the player which step comes next,
// and at the level's start what the level's job is (also after "Next", which
// skips the objective screen). Lives on "EventHandling".
class TextHandling final : public Component
{
public:
    static void Bind(Binder<TextHandling>& b);
    // What it reads of its scene, for `--check-scenes`.
    static void CheckScene(const TextHandling& self, SceneProblems& problems);

    // -1 hides the box (keeping its text); a step index shows that step's instruction.
    void TaskTextShow(int index);

protected:
    void Start() override;

private:
    Text* Label() const;

    // Scene data.
    Handle<GameObject> task_text; // its child 0 carries the label
    std::vector<std::string> task_objective;
    std::vector<std::string> level_jobs; // by level: the job, in a line
};
