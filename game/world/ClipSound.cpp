/*
 * Runs a loop in step with one animation clip, setting the volume before any start and stopping
 * the loop outright when effects are silent.
 */
#include "game/world/ClipSound.h"

#include "engine/anim/Animation.h"
#include "engine/reflect/Binder.h"
#include "game/state/SoundManager.h"

void ClipSound::Bind(Binder<ClipSound>& b)
{
    b.Field("animation", &ClipSound::animation).Field("clip", &ClipSound::clip);
    b.Field("source", &ClipSound::source).Field("level", &ClipSound::level);
}

void ClipSound::Update()
{
    AudioSource* loop = source.Get();
    const Animation* playing = animation.Get();
    if (!loop)
        return;
    // A missing animation counts as not playing, so its loop is stopped.
    const bool on = playing && playing->IsPlaying(clip) && SoundManager::EffectsVolume() > 0;
    loop->volume = level * SoundManager::EffectsVolume();
    if (on && !loop->IsPlaying())
        loop->Play();
    else if (!on && loop->IsPlaying())
        loop->Stop();
}
