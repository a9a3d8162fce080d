/*
 * Plays a sound at the first matching contact and then stays quiet. A contact while effects are
 * silent or the source is missing does not use up that one chance.
 */
#include "game/world/ContactSound.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Binder.h"
#include "game/state/SoundManager.h"

void ContactSound::Bind(Binder<ContactSound>& b)
{
    b.Field("tag", &ContactSound::tag)
        .Field("source", &ContactSound::source)
        .Field("sound", &ContactSound::sound);
    b.State("sounded", &ContactSound::sounded);
}

void ContactSound::OnTriggerEnter(Collider& other)
{
    AudioSource* out = source.Get();
    if (sounded || !out || other.Owner().Tag() != tag || SoundManager::EffectsVolume() <= 0)
        return;
    sounded = true;
    out->volume = SoundManager::EffectsVolume();
    out->PlayOneShot(sound);
}
