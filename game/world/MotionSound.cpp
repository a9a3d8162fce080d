/*
 * Each frame this measures how far the watched part has turned and moved in its parent's space,
 * turns that into a pace from 0 to 1 and drives the loop's volume, pitch and playing from it. The
 * pose kept from the frame before is the only input besides the clock, so Start has to take the
 * first one before Update compares against it.
 */
#include "game/world/MotionSound.h"

#include "engine/core/Time.h"
#include "engine/reflect/Binder.h"
#include "game/state/SoundManager.h"

#include <algorithm>
#include <glm/geometric.hpp>

void MotionSound::Bind(Binder<MotionSound>& b)
{
    b.Field("watched", &MotionSound::watched).Field("source", &MotionSound::source);
    b.Field("full_turn", &MotionSound::full_turn).Field("full_move", &MotionSound::full_move);
    b.Field("level", &MotionSound::level);
    b.State("pace", &MotionSound::pace);
}

void MotionSound::Start()
{
    // Without this first pose, a part placed away from the origin would seem to leap there in the
    // first frame and set the loop off.
    if (const GameObject* part = watched.Get()) {
        last_position = part->Transform().LocalPosition();
        last_rotation = part->Transform().LocalRotation();
    }
}

void MotionSound::Update()
{
    const GameObject* part = watched.Get();
    AudioSource* loop = source.Get();
    const float delta = Time::DeltaTime();
    if (!part || !loop || delta <= 0)
        return; // paused: as it was
    const glm::vec3 position = part->Transform().LocalPosition();
    const glm::quat rotation = part->Transform().LocalRotation();
    const float turned = glm::degrees(glm::angle(rotation * glm::inverse(last_rotation)));
    const float moved = glm::length(position - last_position);
    last_position = position;
    last_rotation = rotation;
    // A turn of nearly 360 is a small one the other way.
    const float turn = std::min(turned, 360 - turned) / delta, move = moved / delta;
    // The faster of the two motions counts, not their sum: 15 degrees a second against a full_turn
    // of 30 gives 0.5, whatever a slower slide adds.
    const float now = std::clamp(std::max(turn / full_turn, move / full_move), 0.0f, 1.0f);
    // The step is capped at 1 so that a long frame lands on the target instead of overshooting. At
    // 60 frames a second a rising pace closes a fifth of the gap per frame, a falling one about a
    // fifteenth.
    pace += (now - pace) * std::min(1.0f, (now > pace ? kAttack : kRelease) * Time::UnscaledDeltaTime());
    loop->volume = level * pace * SoundManager::EffectsVolume();
    loop->pitch = 0.85f + 0.3f * pace;
    const bool on = pace > kQuiet && SoundManager::EffectsVolume() > 0;
    if (on && !loop->IsPlaying())
        loop->Play();
    else if (!on && loop->IsPlaying())
        loop->Stop();
}
