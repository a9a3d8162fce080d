#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

#include <memory>

class VehicleController;
class VehicleControl;

// A vehicle's sounds as it drives. Its engine loop's pitch and loudness follow
// its speed and throttle: idling, pulling (louder, higher with the load) and
// coasting (quieter, the pitch falling with the speed). The driven work
// vehicles add the reversing beeper while their lever is in R and they move, a
// hiss of the air brakes as the truck comes to a stop, and a thud on a knock,
// louder for a harder one.
//
// Lives on the vehicle's "Sounds" child. Speed and throttle come from the
// vehicle's controller where it has one, else (the printing machine, traffic)
// from how fast the vehicle moves. Whether the driven vehicles' engine sounds at
// all is the sound manager's (the 0.2 rule); traffic's engines instead follow
// the sound setting as every other sound does (`follows_setting`).
class VehicleSounds final : public Component
{
public:
    static void Bind(Binder<VehicleSounds>& b);

    // The engine's pitch and loudness for a speed (km/h, either way) and a
    // throttle (0..1) pressed, before the smoothing.
    float EnginePitch(float speed, float throttle) const;
    float EngineLoudness(float speed, float throttle) const;

protected:
    void Start() override;
    void Update() override;

private:
    static constexpr float kMovingFrom = 1.0f;   // km/h: slower stands still
    static constexpr float kStoppedBelow = 1.5f; // km/h: the brakes hiss once it is under this
    static constexpr float kHissArmedFrom = 8;   // km/h: after going at least this fast
    static constexpr float kLoudestKnock = 8;    // m/s: a thud at full volume
    static constexpr float kSmoothing = 8;       // per second, toward the engine's new note

    void Measure(); // speed and throttle, this frame
    void FollowEngine();
    void Beep();
    void Hiss();
    void Thud(float knock);

    // Scene data.
    Handle<AudioSource> engine;  // the engine loop
    Handle<AudioSource> beeper;  // loops while reversing; none on traffic or the machine
    Handle<AudioSource> effects; // the hiss and the thud
    std::shared_ptr<AudioClip> hiss;
    std::shared_ptr<AudioClip> thud;
    float top_speed = 60;         // km/h where the engine's pitch tops out
    float top_pitch = 1.8f;       // its pitch there, pulling; 1 at idle
    float engine_level = 1;       // its loudness pulling hard
    bool follows_setting = false; // its engine scaled by the sound setting (traffic)

    // Found at start-up.
    Handle<VehicleController> controller;
    Handle<VehicleControl> controls;

    // Play state.
    float speed = 0;    // km/h, either way
    float throttle = 0; // 0..1
    float pitch = 1;
    float loudness = 0;
    bool hiss_armed = false;
    glm::vec3 last_position{0};
    bool measured = false;
};
