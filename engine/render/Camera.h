#pragma once
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"

// A viewpoint the window renders from.
class Camera final : public Component
{
public:
    static void Bind(Binder<Camera>& b);
    float field_of_view = 60; // degrees, vertical
    float near_clip = 0.3f;
    float far_clip = 1000;
    Color background{0.55f, 0.75f, 0.95f, 1};
};
