/*
 * Start looks up the task sequencer once; Update then works out each frame whether the engine
 * should sound and switches the engine's object to match.
 */
#include "game/world/EngineSound.h"

#include "engine/reflect/Binder.h"
#include "game/Names.h"
#include "game/state/DataStorage.h"
#include "game/state/SoundManager.h"
#include "game/tasks/TaskHandling.h"

void EngineSound::Bind(Binder<EngineSound>& b)
{
    b.Field("audio", &EngineSound::audio);
}

void EngineSound::Start()
{
    if (GameObject* events = Find(kEventHandling))
        task_handling = events->GetComponent<TaskHandling>();
}

void EngineSound::Update()
{
    GameObject* engine = audio.Get();
    if (!engine)
        return;
    const TaskHandling* sequencer = task_handling.Get();
    // With no sequencer found, the volume setting alone decides.
    const bool on =
        DataStorage::SoundVolume() >= SoundManager::kEngineSoundFrom && !(sequencer && sequencer->Halted());
    if (engine->ActiveSelf() != on)
        engine->SetActive(on);
}
