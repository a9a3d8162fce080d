/*
 * Binds the shared collider fields first, then the hull's points.
 */
#include "engine/physics/MeshCollider.h"
#include "engine/reflect/Binder.h"

void MeshCollider::Bind(Binder<MeshCollider>& b)
{
    BindColliderFields(b);
    b.Field("points", &MeshCollider::points);
}
