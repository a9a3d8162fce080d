#include "engine/physics/MeshCollider.h"

void MeshCollider::Bind(Binder<MeshCollider>& b)
{
    BindColliderFields(b);
    b.Field("points", &MeshCollider::points);
}
