/*
 * Switches the engine's object on or off to match the sound setting and the level's state,
 * touching it only when the wanted state differs.
 */
#include "game/world/EngineSound.h"

#include "engine/reflect/Binder.h"
#include "game/Names.h"
#include "game/state/DataStorage.h"
#include "game/state/LevelStatus.h"
#include "game/state/SoundManager.h"

void EngineSound::Bind(Binder<EngineSound>& b)
{
    b.Field("audio", &EngineSound::audio);
}

void EngineSound::Update()
{
    GameObject* engine = audio.Get();
    if (!engine)
        return;
    const bool on = DataStorage::SoundVolume() >= SoundManager::kEngineSoundFrom && !LevelStatus::Halted();
    if (engine->ActiveSelf() != on)
        engine->SetActive(on);
}
