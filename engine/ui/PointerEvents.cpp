/*
 * Counts presses and runs the calls only as the count leaves zero or returns to it.
 */
#include "engine/ui/PointerEvents.h"
#include "engine/reflect/Binder.h"

void PointerEvents::Bind(Binder<PointerEvents>& b)
{
    b.Field("on_down", &PointerEvents::on_down).Field("on_up", &PointerEvents::on_up);
}

void PointerEvents::OnPointerDown(glm::vec2)
{
    if (presses++ == 0)
        on_down.Invoke();
}

void PointerEvents::OnPointerUp(glm::vec2)
{
    // An up without a down is ignored, so the count cannot go negative.
    if (presses > 0 && --presses == 0)
        on_up.Invoke();
}
