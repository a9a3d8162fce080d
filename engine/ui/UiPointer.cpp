#include "engine/ui/UiPointer.h"

#include "engine/core/Controls.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/StaticState.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiRect.h"

#include <map>
#include <vector>

namespace {

std::map<int, Handle<GameObject>>& Presses()
{
    static std::map<int, Handle<GameObject>> presses; // by pointer
    return presses;
}

// The enabled controls on `object`, by handle: a handler may destroy any of them.
std::vector<std::pair<Handle<Component>, PointerControl*>> ControlsOn(GameObject& object)
{
    std::vector<std::pair<Handle<Component>, PointerControl*>> controls;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (auto* control = dynamic_cast<PointerControl*>(&c); control && c.Enabled())
            controls.emplace_back(&c, control);
    }
    return controls;
}

// An object that may catch the pointer: its graphics and controls, in component order.
struct Catcher
{
    struct Part
    {
        const Component* component;
        const Graphic* graphic; // null for a control that draws nothing
        bool control;
    };
    GameObject* object;
    std::vector<Part> parts;
};

// Whether it catches the pointer now: an enabled graphic that is a raycast target, or an enabled control.
bool CatchesPointer(const Catcher& catcher)
{
    for (const Catcher::Part& part : catcher.parts)
        if (part.component->Enabled() && ((part.graphic && part.graphic->raycast_target) || part.control))
            return true;
    return false;
}

// The objects of the live scene below a canvas with a graphic or a control
// (enabled or not), in look-up order. Kept until the scene's objects or their
// components change, so a press or a "can I press this" looks at the UI alone,
// not the whole town, and casts no component.
const std::vector<Catcher>& PointerCatchers()
{
    static uint64_t kept_version = 0;
    static std::vector<Catcher> catchers;
    const Scene& scene = Engine::Current().Scene();
    if (kept_version != scene.ShapeVersion()) {
        kept_version = scene.ShapeVersion();
        catchers.clear();
        scene.ForEachObject([&](GameObject& o) {
            Catcher catcher{&o, {}};
            for (size_t i = 0; i < o.ComponentCount(); ++i) {
                const Component& c = o.ComponentAt(i);
                const auto* graphic = dynamic_cast<const Graphic*>(&c);
                const bool control = dynamic_cast<const PointerControl*>(&c) != nullptr;
                if (graphic || control)
                    catcher.parts.push_back({&c, graphic, control});
            }
            if (!catcher.parts.empty() && o.GetComponentInParent<Canvas>())
                catchers.push_back(std::move(catcher));
        });
    }
    return catchers;
}

template <class Each> void ForEachControl(GameObject& object, Each each)
{
    for (auto& [handle, control] : ControlsOn(object))
        if (handle && control->Interactable())
            each(*control);
}

} // namespace

GameObject* UiPointer::FrontAt(glm::vec2 position)
{
    // Drawn by sorting order, then in hierarchy order: the last object hit of the
    // highest order is the one in front.
    GameObject* front = nullptr;
    int front_order = 0;
    for (const Catcher& catcher : PointerCatchers()) {
        GameObject* o = catcher.object;
        if (!o->ActiveInHierarchy() || !CatchesPointer(catcher))
            continue;
        // Something shrunk to nothing (a box scaled away while closed) cannot be touched.
        if (const Rect r = UiRect::Of(*o); r.size.x <= 0 || r.size.y <= 0 || !r.Contains(position))
            continue;
        const int order = Canvas::OrderOf(*o);
        if (!front || order >= front_order)
            front = o, front_order = order;
    }
    return front;
}

GameObject* UiPointer::HitTest(glm::vec2 position)
{
    for (GameObject* o = FrontAt(position); o; o = o->Parent()) {
        const auto controls = ControlsOn(*o);
        if (controls.empty())
            continue;
        for (const auto& [handle, control] : controls)
            if (control->Interactable())
                return o;
        return nullptr; // its control is switched off: the press goes nowhere
    }
    return nullptr;
}

void UiPointer::Down(glm::vec2 position, int pointer)
{
    if (pointer >= 0) { // a finger or the mouse, not a key standing in for one
        UiFocus::Hide();
        Input::Use(InputKind::Touch);
    }
    if (ScreenOverlay* overlay = ScreenOverlay::Current(); overlay && overlay->Covering()) {
        // Something over the whole screen (an ad) takes the pointer.
        Presses().erase(pointer);
        overlay->Press(position);
        return;
    }
    if (Presses().contains(pointer))
        Up(position, pointer); // its up went missing: that press ends here, before the new one
    GameObject* target = HitTest(position);
    Presses()[pointer] = target;
    if (target)
        ForEachControl(*target, [&](PointerControl& c) { c.OnPointerDown(position); });
}

void UiPointer::Move(glm::vec2 position, int pointer)
{
    auto it = Presses().find(pointer);
    if (GameObject* target = it == Presses().end() ? nullptr : it->second.Get())
        ForEachControl(*target, [&](PointerControl& c) { c.OnPointerMove(position); });
}

void UiPointer::Up(glm::vec2 position, int pointer)
{
    auto it = Presses().find(pointer);
    GameObject* target = it == Presses().end() ? nullptr : it->second.Get();
    if (it != Presses().end())
        Presses().erase(it);
    if (!target)
        return;
    Handle<GameObject> pressed = target;
    ForEachControl(*target, [&](PointerControl& c) { c.OnPointerUp(position); });
    if (pressed && HitTest(position) == pressed.Get())
        ForEachControl(*pressed, [](PointerControl& c) { c.OnPointerClick(); });
}

bool UiPointer::CanPress(const GameObject& object)
{
    const glm::vec2 centre = UiRect::Of(object).Centre();
    const Rect screen{glm::vec2(0), Screen::Size()}; // a box slid off it, a pager's other pages
    return screen.Contains(centre) && HitTest(centre) == &object;
}

GameObject* UiPointer::PressableNamed(std::string_view name)
{
    if (ScreenOverlay::Covers())
        return nullptr;
    // What a finger can press is a control, so it is among the pointer's catchers.
    for (const Catcher& catcher : PointerCatchers())
        if (GameObject* o = catcher.object; o->Name() == name && o->ActiveInHierarchy() && CanPress(*o))
            return o;
    return nullptr;
}

void UiPointer::Release(int pointer)
{
    auto it = Presses().find(pointer);
    if (it == Presses().end())
        return;
    if (GameObject* pressed = it->second.Get())
        Up(UiRect::Of(*pressed).Centre(), pointer);
    else
        Presses().erase(it);
}

void UiPointer::Reset()
{
    Presses().clear();
}

void UiPointer::Register()
{
    StaticState::Register([] { Reset(); }); // every engine run starts with nothing pressed
}
