#include "engine/core/EngineError.h"
#include "engine/io/FieldJson.h"
#include "engine/core/Time.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Sprite.h"

#include <cmath>
#include <nlohmann/json.hpp>

std::shared_ptr<Material> Material::Read(const std::string& name, const std::string& text, const std::string& shown,
                                         const std::function<std::shared_ptr<Sprite>(const std::string&)>& texture)
{
    using nlohmann::json;
    const json j = ParseAssetJson(text, shown);
    if (!j.is_object())
        throw EngineError(shown + ": expects {\"color\": [r, g, b], \"texture\": ..., \"tiling\": [x, y]}");
    auto material = std::make_shared<Material>(name);
    for (const auto& [key, value] : j.items()) {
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

glm::vec3 LineRenderer::WorldPoint(size_t index) const
{
    return use_world_space ? points[index] : Owner().Transform().TransformPoint(points[index]);
}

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
    owed += rate * std::max(emit_time, 0.0f);
    const Transform& t = Owner().Transform();
    std::uniform_real_distribution<float> unit(0, 1);
    for (; owed >= 1 && particles.size() < kMaxParticles; owed -= 1) {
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
    b.Method("RequestMode", &CameraRig::RequestMode);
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
    glm::vec3 behind = to.Forward();
    behind.y = 0;
    behind = glm::length(behind) > 1e-4f ? glm::normalize(behind) : glm::vec3(0, 0, 1);
    const glm::vec3 wanted = to.Position() - behind * distance + glm::vec3(0, height, 0);
    const float ease = fresh ? 1.0f : 1.0f - std::exp(-damping * Time::DeltaTime());
    me.SetPosition(me.Position() + (wanted - me.Position()) * ease);
    fresh = false;
    const glm::vec3 look = to.Position() + glm::vec3(0, 1, 0) - me.Position();
    const float length = glm::length(look);
    if (length > 1e-4f)
        me.SetEulerAngles({glm::degrees(-std::asin(look.y / length)), glm::degrees(std::atan2(look.x, look.z)), 0});
}
