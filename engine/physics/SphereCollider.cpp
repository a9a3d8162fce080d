/*
 * Binds the sphere's radius after the shared collider fields.
 */
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Binder.h"

void SphereCollider::Bind(Binder<SphereCollider>& b)
{
    BindColliderFields(b);
    b.Field("radius", &SphereCollider::radius);
}
