/*
 * Shatters its object once, either in Start or from Update when the player comes within reach.
 */
#include "game/world/DivideCube.h"

#include "engine/reflect/Binder.h"
#include "game/Names.h"
#include "game/state/SoundManager.h"
#include "game/world/TriangleExplosion.h"

#include <glm/geometric.hpp>

void DivideCube::Bind(Binder<DivideCube>& b)
{
    b.Field("reach", &DivideCube::reach)
        .Field("sound", &DivideCube::sound)
        .Field("shards", &DivideCube::shards);
    b.State("shattered", &DivideCube::shattered);
}

void DivideCube::Start()
{
    // The player is looked up just this once; without one, a positive reach does not shatter the
    // object.
    player = FindWithTag(kTagPlayer);
    if (reach <= 0)
        Shatter();
}

void DivideCube::Update()
{
    const GameObject* vehicle = player.Get();
    if (!shattered && vehicle &&
        glm::distance(vehicle->Transform().Position(), Owner().Transform().Position()) <= reach)
        Shatter();
}

void DivideCube::Shatter()
{
    // Set first, so that Update does not add a second explosion while the object still exists.
    shattered = true;
    Owner().AddComponent<TriangleExplosion>();
    if (AudioSource* out = sound.Get(); out && SoundManager::EffectsVolume() > 0) {
        out->volume = SoundManager::EffectsVolume();
        out->PlayOneShot(shards);
    }
}
