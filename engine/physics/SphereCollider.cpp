#include "engine/physics/SphereCollider.h"

void SphereCollider::Bind(Binder<SphereCollider>& b)
{
    BindColliderFields(b);
    b.Field("radius", &SphereCollider::radius);
}
