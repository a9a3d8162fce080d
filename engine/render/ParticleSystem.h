#pragma once
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <glm/vec3.hpp>
#include <random>
#include <vector>

// Emits and moves particles, in scaled time, so the window can draw them. With
// looping off, emission stops at the end of the current cycle and the last
// particles live out their lives. One that is only an effect (dust, exhaust)
// goes undrawn at the lowest quality; it moves all the same, so whatever reads
// it sees the same particles at every quality.
class ParticleSystem final : public Component
{
public:
    static void Bind(Binder<ParticleSystem>& b);

    bool looping = true;
    bool play_on_awake = true;
    float duration = 1; // seconds a cycle
    float rate = 30;    // particles a second while emitting
    float lifetime = 1; // seconds
    float speed = 2;    // m/s, within `spread` degrees of the object's up
    float spread = 25;
    float size = 0.2f;
    float growth = 0; // what a particle grows by over its life, times its first size
    bool effect = false;
    glm::vec3 gravity{0, -2, 0};
    Color color;

    struct Particle
    {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
    };

    void Play();
    void Stop();          // stops emitting now; what is out fades as usual
    void Emit(int count); // a puff of `count` at once, emitting or not
    bool IsEmitting() const { return emitting; }
    bool IsAlive() const { return emitting || !particles.empty(); }
    const std::vector<Particle>& Particles() const { return particles; }
    float SizeOf(const Particle& p) const { return size * (1 + growth * p.age / std::max(lifetime, 1e-3f)); }

protected:
    void Awake() override;
    void Update() override;

private:
    void Spawn(int count);

    bool emitting = false;
    float cycle_time = 0;
    float owed = 0; // fractional particles carried to the next frame
    std::vector<Particle> particles;
    std::mt19937 random{12345}; // its own, so effects never disturb the game's draws
};
