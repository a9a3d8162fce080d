/*
 * Reads materials from JSON, binds the fields of render components to names, and runs the two that
 * change over time: the particle emitter and the follow camera. The emitter ages what is out
 * before adding more. The camera takes up a mode request first, then either copies its target's
 * pose or finds a place behind it, shortens the arm where something is in the way, and turns to
 * face the target. Its reach and the fresh flag carry over between frames: fresh makes the next
 * placement a jump, otherwise outward moves and turns are eased.
 */
#include "engine/core/EngineError.h"
#include "engine/io/FieldJson.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Sprite.h"

#include <cmath>
#include <nlohmann/json.hpp>

// Starts from a default material and overrides only the keys present. An unknown key throws, so a
// misspelling is not silently lost, while "note" is accepted and ignored.
std::shared_ptr<Material> Material::Read(const std::string& name, const std::string& text, const std::string& shown,
                                         const std::function<std::shared_ptr<Sprite>(const std::string&)>& texture)
{
    using nlohmann::json;
    const json j = ParseAssetJson(text, shown);
    if (!j.is_object())
        throw EngineError(shown + ": expects {\"color\": [r, g, b], \"texture\": ..., \"tiling\": [x, y]}");
    auto material = std::make_shared<Material>(name);
    for (const auto& [key, value] : j.items()) {
        // Checks the current value's length and element types before the code below indexes it.
        auto numbers = [&](size_t low, size_t high) {
            if (!value.is_array() || value.size() < low || value.size() > high ||
                !std::all_of(value.begin(), value.end(), [](const json& n) { return n.is_number(); }))
                throw EngineError(shown + ": " + key + " expects " + std::to_string(low) + " to " +
                                  std::to_string(high) + " numbers");
        };
        if (key == "color") {
            numbers(3, 4);
            material->color = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                               value.size() == 4 ? value[3].get<float>() : 1.0f};
        } else if (key == "texture") {
            if (!value.is_string())
                throw EngineError(shown + ": texture expects a sprite name");
            material->texture = texture(value.get<std::string>());
        } else if (key == "tiling") {
            numbers(2, 2);
            material->main_texture_scale = {value[0].get<float>(), value[1].get<float>()};
        } else if (key != "note") {
            throw EngineError(shown + ": unknown key \"" + key + "\"");
        }
    }
    return material;
}

void MeshRenderer::Bind(Binder<MeshRenderer>& b)
{
    b.Field("mesh", &MeshRenderer::mesh).Field("materials", &MeshRenderer::materials);
    b.Field("cast_shadows", &MeshRenderer::cast_shadows);
}

Material& MeshRenderer::OwnMaterial()
{
    if (materials.empty() || !materials.front()) {
        materials.resize(std::max<size_t>(materials.size(), 1));
        materials.front() = std::make_shared<Material>(Owner().Name());
        // Nothing is shared in this case, so the new material, named after the owner, needs no
        // copy.
        owns_first = true;
    } else if (!owns_first) {
        materials.front() = std::make_shared<Material>(*materials.front());
        owns_first = true;
    }
    return *materials.front();
}

void SkinnedMeshRenderer::Bind(Binder<SkinnedMeshRenderer>& b)
{
    b.Field("mesh", &MeshRenderer::mesh).Field("materials", &MeshRenderer::materials);
    b.Field("cast_shadows", &MeshRenderer::cast_shadows).Field("bones", &SkinnedMeshRenderer::bones);
}

void LineRenderer::Bind(Binder<LineRenderer>& b)
{
    b.Field("points", &LineRenderer::points).Field("width", &LineRenderer::width);
    b.Field("material", &LineRenderer::material).Field("use_world_space", &LineRenderer::use_world_space);
}

// The index must be below PointCount(); unlike SetPoint, this does not check it.
glm::vec3 LineRenderer::WorldPoint(size_t index) const
{
    return use_world_space ? points[index] : Owner().Transform().TransformPoint(points[index]);
}

// A negative count empties the list; points added by growing start at the origin.
void LineRenderer::SetPointCount(int count) { points.resize(static_cast<size_t>(std::max(count, 0)), glm::vec3(0)); }

void LineRenderer::SetPoint(int index, glm::vec3 point)
{
    if (index >= 0 && index < PointCount())
        points[static_cast<size_t>(index)] = point;
}

void ParticleSystem::Bind(Binder<ParticleSystem>& b)
{
    b.Field("looping", &ParticleSystem::looping).Field("play_on_awake", &ParticleSystem::play_on_awake);
    b.Field("duration", &ParticleSystem::duration).Field("rate", &ParticleSystem::rate);
    b.Field("lifetime", &ParticleSystem::lifetime).Field("speed", &ParticleSystem::speed);
    b.Field("spread", &ParticleSystem::spread).Field("size", &ParticleSystem::size);
    b.Field("gravity", &ParticleSystem::gravity).Field("color", &ParticleSystem::color);
    b.Method("Play", &ParticleSystem::Play).Method("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::Awake()
{
    if (play_on_awake)
        Play();
}

void ParticleSystem::Play()
{
    emitting = true;
    cycle_time = 0;
}

void ParticleSystem::Stop() { emitting = false; }

void ParticleSystem::Update()
{
    constexpr size_t kMaxParticles = 1000;
    const float dt = Time::DeltaTime();
    for (Particle& p : particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles, [this](const Particle& p) { return p.age >= lifetime; });
    if (!emitting || dt <= 0)
        return;

    // Emit for the part of this frame that lies within the cycle.
    float emit_time = dt;
    cycle_time += dt;
    if (cycle_time >= duration) {
        if (looping) {
            cycle_time = std::fmod(cycle_time, std::max(duration, 1e-3f));
        } else {
            emit_time -= cycle_time - duration;
            emitting = false; // this cycle was the last
        }
    }
    // At rate 30 a 0.05 s step adds 1.5: one particle leaves now and 0.5 waits for the next frame.
    owed += rate * std::max(emit_time, 0.0f);
    const Transform& t = Owner().Transform();
    std::uniform_real_distribution<float> unit(0, 1);
    for (; owed >= 1 && particles.size() < kMaxParticles; owed -= 1) {
        // Tilt is measured from local up, so a spread of 0 sends everything straight along it;
        // turn picks the direction around it.
        const float tilt = glm::radians(spread) * unit(random), turn = 6.2831853f * unit(random);
        const glm::vec3 local(std::sin(tilt) * std::cos(turn), std::cos(tilt), std::sin(tilt) * std::sin(turn));
        particles.push_back({t.Position(), t.TransformDirection(local) * speed, 0});
    }
    owed = std::min(owed, 1.0f);
}

void Camera::Bind(Binder<Camera>& b)
{
    b.Field("field_of_view", &Camera::field_of_view).Field("near_clip", &Camera::near_clip);
    b.Field("far_clip", &Camera::far_clip).Field("background", &Camera::background);
}

void Minimap::Bind(Binder<Minimap>& b)
{
    b.Field("target", &Minimap::target).Field("height", &Minimap::height).Field("view_size", &Minimap::view_size);
}

void CameraRig::Bind(Binder<CameraRig>& b)
{
    b.Field("target", &CameraRig::target).Field("height", &CameraRig::height);
    b.Field("distance", &CameraRig::distance).Field("damping", &CameraRig::damping);
    b.Field("turn_damping", &CameraRig::turn_damping);
    b.Method("RequestMode", &CameraRig::RequestMode);
}

namespace {

constexpr float kLookUp = 1;        // it looks this far above the target's origin, m
constexpr float kClearance = 0.4f;  // the ball swept toward its place: the lens and a little room
constexpr float kMargin = 0.2f;     // kept off what it was pulled in by, m
constexpr float kNearest = 1.5f;    // never pulled nearer the look point than this, m

float Yaw(glm::vec3 v) { return std::atan2(v.x, v.z); }

// Brings an angle into the range -pi to pi, so a turn takes the short way round: 3.5 becomes about
// -2.78.
float Wrapped(float radians)
{
    constexpr float kPi = 3.14159265f;
    return radians - 2 * kPi * std::floor((radians + kPi) / (2 * kPi));
}

} // namespace

void CameraRig::LateUpdate()
{
    // A request for the mode already in use is dropped without setting fresh, so it causes no
    // jump.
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
    // Rides exactly at the target's pose, with no easing, sweep or look-at.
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
            // Closes a share of the gap that depends on elapsed time, not frame count:
            // turn_damping 2 and dt 0.1 close about 18 percent. When the target has no heading,
            // the present bearing is kept.
            yaw = level ? now + Wrapped(yaw - now) * (1.0f - std::exp(-turn_damping * dt)) : now;
        }
        const glm::vec3 behind(std::sin(yaw), 0, std::cos(yaw));
        // Runs from the look point to the wanted place: with distance 6 and height 3 it goes 6
        // back and 2 up, since the look point is already 1 up, and full is about 6.32.
        const glm::vec3 arm = to.Position() - behind * distance + glm::vec3(0, height, 0) - look;
        const float full = glm::length(arm);
        float clear = full;
        // An arm of 1.5 or less is not swept. Otherwise a hit at 4 gives 3.8, and one at 1.6 gives
        // 1.5 rather than 1.4.
        if (full > kNearest)
            if (auto hit = Physics::SphereCast(look, arm, kClearance, full, true))
                clear = std::max(hit->distance - kMargin, kNearest);
        // In at once, so it is never inside a wall; out again gently.
        if (fresh || clear < reach)
            reach = clear;
        else
            reach += (clear - reach) * (1.0f - std::exp(-damping * dt));
        // Shortens the arm along its own direction, so the viewing angle stays the same; a
        // near-zero arm skips the division.
        me.SetPosition(full > 1e-4f ? look + arm * (reach / full) : look + arm);
        fresh = false;
    }
    // Faces the look point from wherever the camera ended up. The pitch is negated because looking
    // down is a positive angle here: 2 down over 6 along gives about 18.4 degrees. A camera
    // sitting on the look point keeps its rotation.
    const glm::vec3 view = look - me.Position();
    const float length = glm::length(view);
    if (length > 1e-4f)
        me.SetEulerAngles({glm::degrees(-std::asin(view.y / length)), glm::degrees(std::atan2(view.x, view.z)), 0});
}
