#pragma once
#include "engine/core/GameObject.h"

// A marker the scenes may put on an object: it does nothing.
class CollisionDetection final : public Component
{
public:
    static void Bind(Binder<CollisionDetection>& b) { (void)b; }
};
