#include "engine/physics/BoxCollider.h"

void BoxCollider::Bind(Binder<BoxCollider>& b)
{
    BindColliderFields(b);
    b.Field("size", &BoxCollider::size);
}
