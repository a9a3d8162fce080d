/*
 * Each frame this picks the controls text that fits the input last used and writes it to the
 * label, with its placeholders resolved against the current bindings. Update chooses the list
 * entry, Filled expands it from what the window reports, and Split breaks up one action's keys so
 * they can be joined with "or". If the label or the entry is missing, the frame changes nothing.
 */
#include "game/frontend/ControlsHelp.h"

#include "engine/core/Input.h"
#include "engine/device/Display.h"
#include "engine/reflect/Binder.h"
#include "engine/ui/Text.h"
#include "game/EntryAt.h"
#include "game/SceneChecks.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace {
constexpr size_t kInputKinds = 3;

// "Up, W" as the window lists an action's keys.
std::vector<std::string> Split(const std::string& keys)
{
    std::vector<std::string> parts;
    // Stepping by two skips the comma and the space: "Up, W" gives "Up" from 0 to 2, then "W" from
    // 4 to the end.
    for (size_t at = 0, comma; at <= keys.size(); at = comma + 2) {
        comma = std::min(keys.find(", ", at), keys.size());
        parts.push_back(keys.substr(at, comma - at));
    }
    return parts;
}
} // namespace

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

std::string ControlsHelp::Filled(const std::string& text, bool pad)
{
    const Display::Host* window = Display::Current();
    const std::vector<Display::Binding> bindings =
        window ? window->Bindings() : std::vector<Display::Binding>{};
    std::string out;
    size_t at = 0;
    for (size_t open; (open = text.find('{', at)) != std::string::npos;) {
        const size_t bar = text.find('|', open), close = text.find('}', open);
        // The break ends the whole scan, so the text from this brace on is returned untouched,
        // later placeholders included.
        if (close == std::string::npos || bar == std::string::npos || bar > close)
            break; // not one of ours: as written
        out.append(text, at, open - at);
        const std::string action = text.substr(open + 1, bar - open - 1);
        // The text after the bar is only the fallback: it stays when no binding carries this
        // action's name.
        std::string named = text.substr(bar + 1, close - bar - 1);
        for (const Display::Binding& binding : bindings)
            if (binding.action == action) {
                const std::string& keys = pad ? binding.pad : binding.keys;
                named = keys.empty() ? "no key" : fmt::format("{}", fmt::join(Split(keys), " or "));
            }
        out += named;
        at = close + 1;
    }
    return out + text.substr(at);
}

void ControlsHelp::Update()
{
    const int kind = static_cast<int>(Input::LastUsed());
    Text* text = label.Get();
    const std::string* list = EntryAt(controls, kind);
    if (!text || !list)
        return;
    shown = kind;
    // Each frame: the keys may have just been bound anew.
    if (std::string now = Filled(*list, Input::LastUsed() == InputKind::Pad); now != text->text)
        text->text = std::move(now);
}
