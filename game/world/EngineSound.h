#pragma once
#include "engine/core/GameObject.h"

// The road printing machine's engine loop, treated as the driven vehicles' is:
// on only while the sound setting is at least SoundManager::kEngineSoundFrom,
// silent while a video offer waits and once the level is over. The sound
// manager looks only at the vehicle tagged "Player", so the machine sees to its
// own. Lives on the machine; `audio` is its engine's object.
class EngineSound final : public Component
{
public:
    static void Bind(Binder<EngineSound>& b);

protected:
    void Update() override;

private:
    // Scene data.
    Handle<GameObject> audio;
};
