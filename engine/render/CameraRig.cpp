#include "engine/render/CameraRig.h"

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Binder.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

void CameraRig::Bind(Binder<CameraRig>& b)
{
    b.Field("target", &CameraRig::target).Field("height", &CameraRig::height);
    b.Field("distance", &CameraRig::distance).Field("damping", &CameraRig::damping);
    b.Field("turn_damping", &CameraRig::turn_damping);
    b.Method("RequestMode", &CameraRig::RequestMode);
}

namespace {

constexpr float kLookUp = 1;       // it looks this far above the target's origin, m
constexpr float kClearance = 0.4f; // the ball swept toward its place: the lens and a little room
constexpr float kMargin = 0.2f;    // kept off what it was pulled in by, m
constexpr float kNearest = 1.5f;   // never pulled nearer the look point than this, m

// How far its heading may trail the target's in a turn.
constexpr float kMostLag = glm::radians(6.0f);

float Yaw(glm::vec3 v)
{
    return std::atan2(v.x, v.z);
}

float Wrapped(float radians)
{
    constexpr float kPi = 3.14159265f;
    return radians - 2 * kPi * std::floor((radians + kPi) / (2 * kPi));
}

} // namespace

void CameraRig::LateUpdate()
{
    if (requested != kNone) {
        if (requested != mode) {
            mode = requested;
            fresh = true;
        }
        requested = kNone;
    }
    const GameObject* goal = target.Get();
    if (!goal)
        return;
    Transform& me = Owner().Transform();
    const Transform& to = goal->Transform();
    if (mode == kFixed) {
        me.SetPosition(to.Position());
        me.SetRotation(to.Rotation());
        return;
    }
    const glm::vec3 look = to.Position() + glm::vec3(0, kLookUp, 0);
    const float dt = Time::DeltaTime();
    if (fresh || dt > 0) { // paused, it stands where it is and keeps looking
        // Its heading is its bearing from behind the target now, so a target that
        // moves sideways drags it round as well.
        glm::vec3 ahead = to.Forward(), seen = to.Position() - me.Position();
        ahead.y = seen.y = 0;
        const bool level = glm::length(ahead) > 1e-4f; // a target facing straight up or down has no heading
        float yaw = level ? Yaw(ahead) : 0;
        if (!fresh && glm::length(seen) > 1e-4f) {
            const float now = Yaw(seen);
            // Eased toward the target's heading, and never further behind it than
            // kMostLag, so a quick turn turns the view as quickly.
            const float trail =
                std::clamp(Wrapped(now - yaw) * std::exp(-turn_damping * dt), -kMostLag, kMostLag);
            yaw = level ? yaw + trail : now;
        }
        const glm::vec3 behind(std::sin(yaw), 0, std::cos(yaw));
        const glm::vec3 arm = to.Position() - behind * distance + glm::vec3(0, height, 0) - look;
        const float full = glm::length(arm);
        float clear = full;
        if (full > kNearest)
            if (auto hit = Physics::SphereCast(look, arm, kClearance, full, true))
                clear = std::max(hit->distance - kMargin, kNearest);
        // In at once, so it is never inside a wall; out again gently.
        if (fresh || clear < reach)
            reach = clear;
        else
            reach += (clear - reach) * (1.0f - std::exp(-damping * dt));
        me.SetPosition(full > 1e-4f ? look + arm * (reach / full) : look + arm);
        fresh = false;
    }
    const glm::vec3 view = look - me.Position();
    const float length = glm::length(view);
    if (length > 1e-4f)
        me.SetEulerAngles(
            {glm::degrees(-std::asin(view.y / length)), glm::degrees(std::atan2(view.x, view.z)), 0});
}
