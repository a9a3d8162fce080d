#pragma once
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"

// A viewpoint the window renders from.
class Camera final : public Component
{
public:
    static void Bind(Binder<Camera>& b);
    // A scene without a camera is seen with these too.
    static constexpr float kFieldOfView = 60; // degrees, vertical
    static constexpr float kNearClip = 0.3f;
    static constexpr float kFarClip = 1000;
    static constexpr Color kBackground{0.55f, 0.75f, 0.95f, 1};

    float field_of_view = kFieldOfView;
    float near_clip = kNearClip;
    float far_clip = kFarClip;
    Color background = kBackground;
};
