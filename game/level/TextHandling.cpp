/*
 * Shows one step's instruction in the task box, or hides the box, whenever TaskTextShow is called
 * with a step index or -1.
 */
#include "game/level/TextHandling.h"

#include "engine/reflect/Binder.h"
#include "engine/ui/Text.h"
#include "game/EntryAt.h"
#include "game/Names.h"
#include "game/SceneChecks.h"

void TextHandling::Bind(Binder<TextHandling>& b)
{
    b.Field("task_text", &TextHandling::task_text).Field("task_objective", &TextHandling::task_objective);
    b.Method("TaskTextShow", &TextHandling::TaskTextShow);
}

void TextHandling::CheckScene(const TextHandling& self, SceneProblems& problems)
{
    SceneFields f(self, problems);
    GameObject* box = f.Object("task_text");
    // The count is tested first, so Child(0) is asked for only when there is one.
    if (box && (box->ChildCount() == 0 || !box->Child(0).GetComponent<Text>()))
        f.Fail("task_text", "its child 0 must carry the label");
    f.List("task_objective", kStepCount);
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
    box->SetActive(true);
    GameObject* line_object = box->ChildOrNull(0);
    Text* label = line_object ? line_object->GetComponent<Text>() : nullptr;
    // An index without a line still opens the box, which then shows the text it had before.
    if (const std::string* line = EntryAt(task_objective, index); line && label)
        label->text = *line;
}
