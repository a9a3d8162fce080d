#pragma once
#include "engine/core/GameObject.h"

// Marks an object to shatter as soon as it comes into play: it puts a
// TriangleExplosion on its own object at start-up.
class DivideCube final : public Component
{
public:
    static void Bind(Binder<DivideCube>& b) { (void)b; }

protected:
    void Start() override;
};
