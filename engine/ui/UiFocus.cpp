#include "engine/ui/UiFocus.h"

#include "engine/core/Controls.h"
#include "engine/core/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusPanel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A panel open now, with what held the focus before it opened.
struct OpenPanel
{
    Handle<GameObject> panel;
    Handle<GameObject> before;
};

struct FocusState
{
    // A control, or a panel holding the focus back from its controls until the player moves.
    Handle<GameObject> focused;
    std::optional<glm::vec2> last_centre; // where the focus was, to settle near it
    bool shown = false;
    std::vector<OpenPanel> open; // in the order they opened
};

FocusState& State()
{
    static FocusState state;
    return state;
}

// Shown on screen, interactable, not covered.
bool CanTakeFocus(GameObject& o)
{
    if (!o.ActiveInHierarchy() || !o.GetComponentInParent<Canvas>())
        return false;
    bool focusable = false;
    for (size_t i = 0; i < o.ComponentCount() && !focusable; ++i) {
        Component& c = o.ComponentAt(i);
        const auto* control = dynamic_cast<PointerControl*>(&c);
        focusable = control && c.Enabled() && control->Focusable() && control->Interactable();
    }
    return focusable && UiPointer::CanPress(o);
}

// Top to bottom in bands a twenty-fourth of the screen high, left to right within a band.
std::vector<GameObject*> InReadingOrder()
{
    std::vector<std::pair<Rect, GameObject*>> found;
    if (ScreenOverlay::Covers())
        return {};
    Engine::Current().Scene().ForEachObject([&found](GameObject& o) {
        if (CanTakeFocus(o))
            found.emplace_back(UiRect::Of(o), &o);
    });
    const float row = Screen::Size().y / 24;
    std::stable_sort(found.begin(), found.end(), [row](const auto& a, const auto& b) {
        const float ya = std::floor(a.first.Centre().y / row), yb = std::floor(b.first.Centre().y / row);
        return ya != yb ? ya < yb : a.first.Centre().x < b.first.Centre().x;
    });
    std::vector<GameObject*> objects;
    for (const auto& [rect, object] : found)
        objects.push_back(object);
    return objects;
}

void FocusOn(GameObject* object)
{
    State().focused = object;
    if (object)
        State().last_centre = UiRect::Of(*object).Centre();
}

// The panel holding the focus back from its controls; null when a control has it.
GameObject* HeldBackBy()
{
    GameObject* current = State().focused.Get();
    return current && current->GetComponent<FocusPanel>() && current->ActiveInHierarchy() ? current : nullptr;
}

// A focus that went with its object when it had been somewhere: it went with its
// scene, and the new one starts hidden.
void ForgetAGoneScene()
{
    FocusState& s = State();
    if (!s.focused.Get() && s.last_centre) {
        s.last_centre.reset();
        s.shown = false;
    }
}

// Keeps the focus where it is while its control can still take it; else the
// control nearest where it was. A scene just loaded starts at its first control,
// hidden.
GameObject* Settle()
{
    FocusState& s = State();
    if (HeldBackBy())
        return nullptr;
    GameObject* current = s.focused.Get();
    if (current && !ScreenOverlay::Covers() && CanTakeFocus(*current)) {
        s.last_centre = UiRect::Of(*current).Centre(); // a panel may have handed it here unseen
        return current;
    }
    ForgetAGoneScene();
    const std::vector<GameObject*> candidates = InReadingOrder();
    if (candidates.empty())
        return nullptr; // it stays, to come back to when the screen clears
    GameObject* best = candidates.front();
    if (s.last_centre) {
        float nearest = INFINITY;
        for (GameObject* o : candidates)
            if (const float d = glm::distance(UiRect::Of(*o).Centre(), *s.last_centre); d < nearest)
                nearest = d, best = o;
    }
    FocusOn(best);
    return best;
}

// The first move after a panel held the focus back shows it on the panel's first
// control in reading order; a press before it presses nothing. False when nothing
// on screen can take it.
bool ShowHeldBack(GameObject& panel)
{
    const std::vector<GameObject*> order = InReadingOrder();
    if (order.empty())
        return false;
    const auto inside =
        std::find_if(order.begin(), order.end(), [&panel](GameObject* o) { return o->IsChildOf(panel); });
    FocusOn(inside != order.end() ? *inside : order.front());
    State().shown = true;
    return true;
}

glm::vec2 DirectionOf(UiFocus::Way way)
{
    switch (way) {
    case UiFocus::Way::Left:
        return {-1, 0};
    case UiFocus::Way::Right:
        return {1, 0};
    case UiFocus::Way::Up:
        return {0, -1};
    default:
        return {0, 1};
    }
}

// The nearest control whose centre lies that way, sideways distance counting
// double: within 45 degrees of the way if there is one, else anywhere ahead.
GameObject* Toward(GameObject& from, glm::vec2 direction)
{
    const glm::vec2 start = UiRect::Of(from).Centre();
    GameObject* best = nullptr;
    bool best_in_line = false;
    float best_score = INFINITY;
    for (GameObject* o : InReadingOrder()) {
        const glm::vec2 d = UiRect::Of(*o).Centre() - start;
        const float along = glm::dot(d, direction);
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        if (o == &from || along < 1)
            continue;
        const bool in_line = along >= across;
        const float score = along + 2 * across;
        if ((in_line && !best_in_line) || (in_line == best_in_line && score < best_score))
            best = o, best_in_line = in_line, best_score = score;
    }
    return best;
}

} // namespace

GameObject* UiFocus::Focused()
{
    return Settle();
}

bool UiFocus::Shown()
{
    return State().shown;
}

void UiFocus::Hide()
{
    State().shown = false;
}

bool UiFocus::Move(Way way)
{
    if (GameObject* panel = HeldBackBy())
        return ShowHeldBack(*panel);
    GameObject* from = Settle();
    if (!from)
        return false;
    if (!std::exchange(State().shown, true))
        return true; // the first key shows where the focus is
    GameObject* to = nullptr;
    if (way == Way::Next || way == Way::Previous) {
        const std::vector<GameObject*> order = InReadingOrder();
        if (order.empty())
            return false;
        const auto at = std::find(order.begin(), order.end(), from);
        const long n = static_cast<long>(order.size()), i = at - order.begin();
        to = order[static_cast<size_t>((i + (way == Way::Next ? 1 : n - 1)) % n)];
    } else {
        to = Toward(*from, DirectionOf(way));
    }
    if (!to)
        return false;
    FocusOn(to);
    return true;
}

bool UiFocus::Press(int pointer)
{
    GameObject* focused = Settle();
    if (!focused)
        return false;
    if (!std::exchange(State().shown, true))
        return false;
    UiPointer::Down(UiRect::Of(*focused).Centre(), pointer);
    return true;
}

bool UiFocus::Step(float steps)
{
    GameObject* focused = State().shown ? Settle() : nullptr;
    Slider* slider = focused ? focused->GetComponent<Slider>() : nullptr;
    if (!slider)
        return false;
    float by = steps * (slider->max_value - slider->min_value) / 20;
    if (slider->whole_numbers)
        by = std::copysign(std::max(1.0f, std::round(std::abs(by))), by);
    slider->SetValueFromInput(slider->Value() + by);
    return true;
}

// No scene walk here: these run in the panels' hooks, a scene load's teardown
// among them. What the focus lands on is settled when it is next asked for.
void UiFocus::Opened(GameObject& panel, GameObject* first)
{
    FocusState& s = State();
    ForgetAGoneScene();
    std::erase_if(s.open, [](const OpenPanel& p) { return !p.panel; });
    s.open.push_back({&panel, s.focused});
    s.focused = first ? first : &panel;
    if (!first)
        s.shown = false;
}

void UiFocus::Closed(GameObject& panel)
{
    FocusState& s = State();
    const auto it = std::find_if(s.open.begin(), s.open.end(),
                                 [&panel](const OpenPanel& p) { return p.panel.Get() == &panel; });
    if (it == s.open.end())
        return;
    const Handle<GameObject> before = it->before;
    s.open.erase(it);
    // A panel that opened while this one was open, and kept one of its controls to give the
    // focus back to, gives it back to what this one kept instead.
    for (OpenPanel& later : s.open)
        if (GameObject* kept = later.before.Get(); kept && kept->IsChildOf(panel))
            later.before = before;
    // A focus that has left the panel (a panel opened after it took it) stays where it is; with
    // nothing left to give it back to, it settles near where it was in the panel.
    if (GameObject* current = s.focused.Get(); before && (!current || current->IsChildOf(panel)))
        s.focused = before;
}

void UiFocus::Pass(const GameObject& from, GameObject& to)
{
    if (State().focused.Get() == &from)
        State().focused = &to;
}

void UiFocus::Reset()
{
    State() = FocusState{};
}

void UiFocus::Register()
{
    StaticState::Register([] { Reset(); }); // every engine run starts with no focus
}
