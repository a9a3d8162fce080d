/*
 * Sets the ambience loop's volume again on each update, so a changed effects volume reaches a loop
 * already sounding.
 */
#include "game/world/AmbienceSound.h"

#include "engine/reflect/Binder.h"
#include "game/state/SoundManager.h"

void AmbienceSound::Bind(Binder<AmbienceSound>& b)
{
    b.Field("source", &AmbienceSound::source).Field("level", &AmbienceSound::level);
}

void AmbienceSound::Update()
{
    if (AudioSource* loop = source.Get())
        loop->volume = level * SoundManager::EffectsVolume();
}
