#pragma once
#include "engine/physics/Collider.h"

// A sphere of `radius` around `center`; a non-uniform scale takes its largest axis.
class SphereCollider final : public Collider
{
public:
    static void Bind(Binder<SphereCollider>& b);
    float radius = 0.5f;
};
