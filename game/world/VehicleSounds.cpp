/*
 * Turns a vehicle's motion into sound. Measure takes speed and throttle from the controller, or
 * estimates them from the distance moved, and the later steps of Update read those two fields.
 * FollowEngine eases the loop's pitch and volume toward what EnginePitch and EngineLoudness ask
 * for, while Beep and Hiss work by thresholds. Thud runs outside the frame update, when
 * VehicleControl reports a knock. Without a controller there is no hiss; without a VehicleControl,
 * no beeper or thud.
 */
#include "game/world/VehicleSounds.h"

#include "engine/core/Time.h"
#include "engine/physics/VehicleController.h"
#include "engine/reflect/Binder.h"
#include "game/Names.h"
#include "game/state/SoundManager.h"
#include "game/world/VehicleControl.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

void VehicleSounds::Bind(Binder<VehicleSounds>& b)
{
    b.Field("engine", &VehicleSounds::engine).Field("beeper", &VehicleSounds::beeper);
    b.Field("effects", &VehicleSounds::effects)
        .Field("hiss", &VehicleSounds::hiss)
        .Field("thud", &VehicleSounds::thud);
    b.Field("top_speed", &VehicleSounds::top_speed).Field("top_pitch", &VehicleSounds::top_pitch);
    b.Field("engine_level", &VehicleSounds::engine_level)
        .Field("follows_setting", &VehicleSounds::follows_setting);
    b.State("speed", &VehicleSounds::speed).State("throttle", &VehicleSounds::throttle);
    b.State("pitch", &VehicleSounds::pitch).State("loudness", &VehicleSounds::loudness);
}

float VehicleSounds::EnginePitch(float kmh, float pressed) const
{
    // The floor of 1 keeps a top_speed of 0 from dividing by zero. With top_speed 60 and top_pitch
    // 1.8, 30 km/h gives 1.5 at full throttle and 1.32 off the pedal.
    const float pace = std::clamp(kmh / std::max(1.0f, top_speed), 0.0f, 1.0f);
    // Pulling lifts the note; off the pedal it sinks with the speed.
    return 1 + (top_pitch - 1) * pace * (0.8f + 0.2f * pressed) + 0.1f * pressed;
}

float VehicleSounds::EngineLoudness(float kmh, float pressed) const
{
    const float pace = std::clamp(kmh / std::max(1.0f, top_speed), 0.0f, 1.0f);
    const float idle = 0.5f, coasting = 0.4f + 0.15f * pace;
    // At engine_level 1: full throttle gives 1, standing idle 0.5, and coasting from about 0.4 up
    // to 0.55 at top speed.
    return engine_level * (pressed > 0.05f ? idle + 0.5f * pressed : kmh > kMovingFrom ? coasting : idle);
}

void VehicleSounds::Start()
{
    GameObject* vehicle = Owner().Parent();
    if (!vehicle)
        return;
    controller = vehicle->GetComponent<VehicleController>();
    last_position = vehicle->Transform().Position();
    if (GameObject* events = Find(kEventHandling))
        if (VehicleControl* found = events->GetComponent<VehicleControl>()) {
            controls = found;
            found->knocked.Subscribe(*this, [this](float knock) { Thud(knock); });
        }
}

void VehicleSounds::Measure()
{
    GameObject* vehicle = Owner().Parent();
    if (const VehicleController* c = controller.Get()) {
        speed = std::abs(c->Speed());
        throttle = std::clamp(std::abs(c->throttle), 0.0f, 1.0f);
        return;
    }
    if (!vehicle || Time::DeltaTime() <= 0)
        return; // paused: the engine keeps its note
    const glm::vec3 here = vehicle->Transform().Position();
    // The first measured frame reads 0, so a move made since Start does not count as speed.
    const float moved = measured ? glm::length(here - last_position) : 0;
    last_position = here;
    measured = true;
    // Metres per second to km/h: 0.2 m in 0.02 s is 10 m/s, or 36 km/h.
    speed = moved / Time::DeltaTime() * 3.6f;
    throttle = speed > kMovingFrom ? 0.6f : 0;
}

void VehicleSounds::FollowEngine()
{
    // Capped at 1 so that a long frame lands on the target instead of overshooting it. Unscaled
    // time lets the note settle even while game time stands still.
    const float step = std::min(1.0f, kSmoothing * Time::UnscaledDeltaTime());
    pitch += (EnginePitch(speed, throttle) - pitch) * step;
    loudness += (EngineLoudness(speed, throttle) - loudness) * step;
    if (AudioSource* loop = engine.Get()) {
        loop->pitch = pitch;
        loop->volume = loudness * (follows_setting ? SoundManager::EffectsVolume() : 1.0f);
    }
}

void VehicleSounds::Beep()
{
    AudioSource* beep = beeper.Get();
    if (!beep)
        return;
    const VehicleControl* c = controls.Get();
    const bool on = c && c->Driven() == Owner().Parent() && c->Reversing() && speed > kMovingFrom &&
                    SoundManager::EffectsVolume() > 0;
    beep->volume = SoundManager::EffectsVolume();
    // Started and stopped on a change only; calling Play each frame would restart the loop.
    if (on && !beep->IsPlaying())
        beep->Play();
    else if (!on && beep->IsPlaying())
        beep->Stop();
}

void VehicleSounds::Hiss()
{
    const VehicleController* c = controller.Get();
    if (!hiss || !c)
        return;
    if (speed > kHissArmedFrom)
        hiss_armed = true;
    if (hiss_armed && speed < kStoppedBelow && (c->brake > 0 || c->handbrake > 0)) {
        // Disarmed even when the effects are muted, so turning them up at a standstill brings no
        // late hiss. Speed must pass 8 km/h again before the next one.
        hiss_armed = false;
        if (AudioSource* out = effects.Get(); out && SoundManager::EffectsVolume() > 0)
            out->PlayOneShot(hiss);
    }
}

void VehicleSounds::Thud(float knock)
{
    const VehicleControl* c = controls.Get();
    if (!c || c->Driven() != Owner().Parent() || SoundManager::EffectsVolume() <= 0)
        return;
    if (AudioSource* out = effects.Get(); out && thud)
        out->PlayOneShot(thud, std::min(1.0f, knock / kLoudestKnock));
}

void VehicleSounds::Update()
{
    // Measured first, since the steps below read this frame's speed and throttle.
    Measure();
    FollowEngine();
    if (AudioSource* out = effects.Get())
        out->volume = SoundManager::EffectsVolume();
    Beep();
    Hiss();
}
