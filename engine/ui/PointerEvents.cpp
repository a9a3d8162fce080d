/*
 * Binds the call lists run on pointer down and up.
 */
#include "engine/ui/PointerEvents.h"
#include "engine/reflect/Binder.h"

void PointerEvents::Bind(Binder<PointerEvents>& b)
{
    b.Field("on_down", &PointerEvents::on_down).Field("on_up", &PointerEvents::on_up);
}
