#include "engine/render/CameraRig.h"

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Binder.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

void CameraRig::Bind(Binder<CameraRig>& b)
{
    b.Field("target", &CameraRig::target).Field("height", &CameraRig::height);
    b.Field("distance", &CameraRig::distance).Field("damping", &CameraRig::damping);
    b.Field("turn_damping", &CameraRig::turn_damping);
    b.Method("RequestMode", &CameraRig::RequestMode);
}

namespace {

constexpr float kLookUp = 1; // it looks this far above the target's origin, m
// The most it swings up: nearly straight down, still with a heading.
constexpr float kSteepest = glm::radians(88.0f);
constexpr float kLiftRate = 12; // how quickly it swings up over scenery, per second

// How far its heading may trail the target's in a turn.
constexpr float kMostLag = glm::radians(6.0f);

float Yaw(glm::vec3 v)
{
    return std::atan2(v.x, v.z);
}

// How steeply `place` looks down on `aim`, radians.
float Elevation(glm::vec3 aim, glm::vec3 place)
{
    const glm::vec3 arm = place - aim;
    return std::atan2(arm.y, glm::length(glm::vec2(arm.x, arm.z)));
}

// `place` swung up round `aim` by `lift` radians, as far from it as it was.
glm::vec3 Lifted(glm::vec3 aim, glm::vec3 place, float lift)
{
    const glm::vec3 arm = place - aim;
    const glm::vec2 across(arm.x, arm.z);
    const float out = glm::length(across), length = glm::length(arm);
    if (lift <= 0 || out < 1e-4f)
        return place;
    const float from = Elevation(aim, place), up = std::min(from + lift, std::max(from, kSteepest));
    const glm::vec2 back = across / out * (length * std::cos(up));
    return aim + glm::vec3(back.x, length * std::sin(up), back.y);
}

// How far `place` must swing up round `aim` for the view to clear the scenery:
// the least clear lift, halved down to a quarter of a degree; as steep as it goes
// if even that is not clear.
float LiftOverScenery(glm::vec3 aim, glm::vec3 place)
{
    // The ball sets out its own width from `aim`, so the ground under a low aim is not in its way.
    constexpr float ball = CameraRig::kClearance;
    auto clear = [&](float lift) {
        const glm::vec3 arm = Lifted(aim, place, lift) - aim;
        const float length = glm::length(arm);
        return length <= ball ||
               !Physics::SphereCast(aim + arm * (ball / length), arm, ball, length - ball, true);
    };
    float low = 0, high = std::max(kSteepest - Elevation(aim, place), 0.0f);
    if (clear(low))
        return low;
    if (!clear(high))
        return high;
    while (high - low > glm::radians(0.25f)) {
        const float mid = (low + high) / 2;
        (clear(mid) ? high : low) = mid;
    }
    return high;
}

float Wrapped(float radians)
{
    constexpr float kPi = 3.14159265f;
    return radians - 2 * kPi * std::floor((radians + kPi) / (2 * kPi));
}

} // namespace

float CameraRig::FieldOfView() const
{
    const Camera* lens = Owner().GetComponent<Camera>();
    return lens ? lens->field_of_view : Camera::kFieldOfView;
}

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
        glm::vec3 ahead = to.Forward(), seen = to.Position() - followed;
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
        followed = to.Position() - behind * distance + glm::vec3(0, height, 0);
        // Where it goes from there is the parking view's and the scenery's.
        overlook.Step(dt, fresh);
        const CameraOverlook::Placement wanted = overlook.Blend({followed, look}, FieldOfView());
        // Up quickly, so a wall hides the view for a moment only; down again gently.
        const float need = LiftOverScenery(wanted.aim, wanted.position);
        if (fresh)
            lift = need;
        else
            lift += (need - lift) * (1.0f - std::exp(-(need > lift ? kLiftRate : damping) * dt));
        me.SetPosition(Lifted(wanted.aim, wanted.position, lift));
        aim = wanted.aim;
        fresh = false;
    }
    const glm::vec3 view = aim - me.Position();
    const float length = glm::length(view);
    if (length > 1e-4f)
        me.SetEulerAngles(
            {glm::degrees(-std::asin(view.y / length)), glm::degrees(std::atan2(view.x, view.z)), 0});
}
