#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/vec3.hpp>
#include <memory>
#include <random>
#include <vector>

// Draws a mesh where its object is, one material a sub-mesh (the last material
// serves the sub-meshes beyond the list).
class MeshRenderer : public Component
{
public:
    static void Bind(Binder<MeshRenderer>& b);

    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool cast_shadows = true;

    // This renderer's own first material, copied from the shared one on first
    // use, so changing it changes no other object.
    Material& OwnMaterial();

private:
    bool owns_first = false;
};

// A mesh bent by bones; drawn as its mesh at its object until the window skins it.
class SkinnedMeshRenderer final : public MeshRenderer
{
public:
    static void Bind(Binder<SkinnedMeshRenderer>& b);
    std::vector<Handle<GameObject>> bones;
};

// A flat strip through points given in world space (the skid mark, the printed
// road's edge): the window draws it facing up with the given width.
class LineRenderer final : public Component
{
public:
    static void Bind(Binder<LineRenderer>& b);

    std::vector<glm::vec3> points; // in the world, or with use_world_space off, in the object's own space
    float width = 0.1f;
    std::shared_ptr<Material> material;
    bool use_world_space = true;

    glm::vec3 WorldPoint(size_t index) const;

    int PointCount() const { return static_cast<int>(points.size()); }
    void SetPointCount(int count);
    void SetPoint(int index, glm::vec3 point); // ignored when out of range
};

// Emits and moves particles, in scaled time, so the window can draw them. With
// looping off, emission stops at the end of the current cycle and the last
// particles live out their lives.
class ParticleSystem final : public Component
{
public:
    static void Bind(Binder<ParticleSystem>& b);

    bool looping = true;
    bool play_on_awake = true;
    float duration = 1;       // seconds a cycle
    float rate = 30;          // particles a second while emitting
    float lifetime = 1;       // seconds
    float speed = 2;          // m/s, within `spread` degrees of the object's up
    float spread = 25;
    float size = 0.2f;
    glm::vec3 gravity{0, -2, 0};
    Color color;

    struct Particle
    {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
    };

    void Play();
    void Stop(); // stops emitting now; what is out fades as usual
    bool IsEmitting() const { return emitting; }
    bool IsAlive() const { return emitting || !particles.empty(); }
    const std::vector<Particle>& Particles() const { return particles; }

protected:
    void Awake() override;
    void Update() override;

private:
    bool emitting = false;
    float cycle_time = 0;
    float owed = 0; // fractional particles carried to the next frame
    std::vector<Particle> particles;
    std::mt19937 random{12345}; // its own, so effects never disturb the game's draws
};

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

// The round map of the town seen from above, centred on its target.
class Minimap final : public Component
{
public:
    static void Bind(Binder<Minimap>& b);
    Handle<GameObject> target;
    float height = 60;      // m above the target
    float view_size = 40;   // m across
    void SetTarget(GameObject* new_target) { target = new_target; }
};
