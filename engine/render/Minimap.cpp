/*
 * Binds the map's target, height and view size to field names.
 */
#include "engine/render/Minimap.h"
#include "engine/reflect/Binder.h"

void Minimap::Bind(Binder<Minimap>& b)
{
    b.Field("target", &Minimap::target)
        .Field("height", &Minimap::height)
        .Field("view_size", &Minimap::view_size);
}
