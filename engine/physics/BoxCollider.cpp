/*
 * Binds the fields colliders share, then the box's own size.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Binder.h"

void BoxCollider::Bind(Binder<BoxCollider>& b)
{
    BindColliderFields(b);
    b.Field("size", &BoxCollider::size);
}
