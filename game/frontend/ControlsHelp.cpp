#include "game/frontend/ControlsHelp.h"

#include "engine/core/Input.h"
#include "engine/reflect/Binder.h"
#include "engine/ui/Text.h"
#include "game/EntryAt.h"
#include "game/SceneChecks.h"

namespace {
constexpr size_t kInputKinds = 3;
}

void ControlsHelp::Bind(Binder<ControlsHelp>& b)
{
    b.Field("label", &ControlsHelp::label).Field("controls", &ControlsHelp::controls);
    b.State("shown", &ControlsHelp::shown);
}

void ControlsHelp::CheckScene(const ControlsHelp& self, SceneProblems& problems)
{
    SceneFields f(self, problems);
    f.Object("label");
    f.List("controls", kInputKinds);
}

void ControlsHelp::Update()
{
    const int kind = static_cast<int>(Input::LastUsed());
    Text* text = label.Get();
    const std::string* list = EntryAt(controls, kind);
    if (kind == shown || !text || !list)
        return;
    shown = kind;
    text->text = *list;
}
