/*
 * Drives one label from two lists: the level's job at the start, then a step's instruction each
 * time the task sequencer raises its task_text event. Both write to the same label, so an
 * instruction replaces the job line.
 */
#include "game/level/TextHandling.h"

#include "engine/reflect/Binder.h"
#include "engine/ui/Text.h"
#include "game/EntryAt.h"
#include "game/Names.h"
#include "game/SceneChecks.h"
#include "game/state/DataStorage.h"
#include "game/tasks/TaskHandling.h"

void TextHandling::Bind(Binder<TextHandling>& b)
{
    b.Field("task_text", &TextHandling::task_text).Field("task_objective", &TextHandling::task_objective);
    b.Field("level_jobs", &TextHandling::level_jobs);
    b.Method("TaskTextShow", &TextHandling::TaskTextShow);
}

void TextHandling::CheckScene(const TextHandling& self, SceneProblems& problems)
{
    SceneFields f(self, problems);
    GameObject* box = f.Object("task_text");
    // The count is tested first, so child 0 is not asked for in an empty box.
    if (box && (box->ChildCount() == 0 || !box->Child(0).GetComponent<Text>()))
        f.Fail("task_text", "its child 0 must carry the label");
    f.List("task_objective", kStepCount);
    f.List("level_jobs", DataStorage::LevelListSize());
}

void TextHandling::Start()
{
    if (TaskHandling* tasks = GetComponent<TaskHandling>())
        tasks->task_text.Subscribe(*this, [this](int line) { TaskTextShow(line); });
    Text* label = Label();
    if (const std::string* job = EntryAt(level_jobs, DataStorage::current_level); job && label)
        label->text = *job;
}

// Gives null when the box, its first child or the text component is missing; callers test for that
// before writing.
Text* TextHandling::Label() const
{
    GameObject* box = task_text.Get();
    GameObject* line_object = box ? box->ChildOrNull(0) : nullptr;
    return line_object ? line_object->GetComponent<Text>() : nullptr;
}

void TextHandling::TaskTextShow(int index)
{
    GameObject* box = task_text.Get();
    if (!box)
        return;
    if (index == -1) {
        box->SetActive(false);
        return;
    }
    // Shown before the text is looked up, so an index without an entry reopens the box with its
    // previous line.
    box->SetActive(true);
    Text* label = Label();
    if (const std::string* line = EntryAt(task_objective, index); line && label)
        label->text = *line;
}
