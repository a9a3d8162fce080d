/*
 * Moves, retires and emits particles frame by frame. Play and Stop only switch emission; Update
 * ages and moves what is out, drops the expired, then passes the number now due to Spawn, which
 * Emit also calls directly. New particles are added after the move, so they are first seen at
 * their spawn point with age 0.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/reflect/Binder.h"

#include <algorithm>
#include <cmath>

void ParticleSystem::Bind(Binder<ParticleSystem>& b)
{
    b.Field("looping", &ParticleSystem::looping).Field("play_on_awake", &ParticleSystem::play_on_awake);
    b.Field("duration", &ParticleSystem::duration).Field("rate", &ParticleSystem::rate);
    b.Field("lifetime", &ParticleSystem::lifetime).Field("speed", &ParticleSystem::speed);
    b.Field("spread", &ParticleSystem::spread).Field("size", &ParticleSystem::size);
    b.Field("gravity", &ParticleSystem::gravity).Field("color", &ParticleSystem::color);
    b.Field("growth", &ParticleSystem::growth).Field("effect", &ParticleSystem::effect);
    b.Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Emit", &ParticleSystem::Emit);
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

void ParticleSystem::Stop()
{
    emitting = false;
}

void ParticleSystem::Emit(int count)
{
    Spawn(count);
}

// Whatever does not fit under the cap is dropped, not owed to a later frame.
void ParticleSystem::Spawn(int count)
{
    constexpr size_t kMaxParticles = 1000;
    const Transform& t = Owner().Transform();
    std::uniform_real_distribution<float> unit(0, 1);
    for (int k = 0; k < count && particles.size() < kMaxParticles; ++k) {
        // The tilt is drawn evenly by angle, so directions crowd toward the axis; a spread of 25
        // gives 0 to 25 degrees.
        const float tilt = glm::radians(spread) * unit(random), turn = 6.2831853f * unit(random);
        const glm::vec3 local(std::sin(tilt) * std::cos(turn), std::cos(tilt),
                              std::sin(tilt) * std::sin(turn));
        particles.push_back({t.Position(), t.TransformDirection(local) * speed, 0});
    }
}

void ParticleSystem::Update()
{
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
            // Time past the end emits nothing: with a duration of 1, a 0.05 s frame that reaches
            // 1.02 emits for 0.03 s.
            emit_time -= cycle_time - duration;
            emitting = false; // this cycle was the last
        }
    }
    // At a rate of 30 and 1/60 s a frame, 0.5 is owed each frame, so one particle comes out every
    // second frame.
    owed += rate * std::max(emit_time, 0.0f);
    const float whole = std::floor(owed);
    Spawn(static_cast<int>(whole));
    owed = std::min(owed - whole, 1.0f);
}
