/*
 * Forwards pointer calls to a control on another object. The control is looked up afresh for each
 * call, so nothing is cached that could outlive it, and a call that finds none is dropped.
 */
#include "engine/ui/PointerRelay.h"
#include "engine/reflect/Binder.h"

void PointerRelay::Bind(Binder<PointerRelay>& b)
{
    b.Field("target", &PointerRelay::target);
}

PointerControl* PointerRelay::Target() const
{
    GameObject* object = target.Get();
    // Disabled controls are passed over for a later enabled one; a missing object ends the loop at
    // once, giving null.
    for (size_t i = 0; object && i < object->ComponentCount(); ++i) {
        Component& c = object->ComponentAt(i);
        if (auto* control = dynamic_cast<PointerControl*>(&c); control && c.Enabled())
            return control;
    }
    return nullptr;
}

bool PointerRelay::Interactable() const
{
    PointerControl* t = Target();
    // With no control to pass to, the relay itself counts as not interactable.
    return t && t->Interactable();
}

void PointerRelay::OnPointerDown(glm::vec2 position)
{
    if (PointerControl* t = Target())
        t->OnPointerDown(position);
}

void PointerRelay::OnPointerMove(glm::vec2 position)
{
    if (PointerControl* t = Target())
        t->OnPointerMove(position);
}

void PointerRelay::OnPointerUp(glm::vec2 position)
{
    if (PointerControl* t = Target())
        t->OnPointerUp(position);
}

void PointerRelay::OnPointerClick()
{
    if (PointerControl* t = Target())
        t->OnPointerClick();
}
