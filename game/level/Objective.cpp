/*
 * Shows the text of the chosen level when the screen starts and loads the following scene once the
 * player confirms.
 */
#include "game/level/Objective.h"

#include "engine/io/SceneManager.h"
#include "engine/reflect/Binder.h"
#include "engine/ui/Text.h"
#include "game/EntryAt.h"
#include "game/Names.h"
#include "game/SceneChecks.h"
#include "game/ads/AdvertisingSystem.h"
#include "game/state/DataStorage.h"

void Objective::Bind(Binder<Objective>& b)
{
    b.Field("objective", &Objective::objective).Field("objectives_text", &Objective::objectives_text);
    b.Method("Ok", &Objective::Ok);
}

void Objective::CheckScene(const Objective& self, SceneProblems& problems)
{
    SceneFields f(self, problems);
    f.Object("objective");
    f.List("objectives_text", DataStorage::LevelListSize());
}

void Objective::Start()
{
    // Without an entry for the level, the label keeps the text it has in the scene.
    Text* label = objective.Get();
    if (const std::string* text = EntryAt(objectives_text, DataStorage::current_level); text && label)
        label->text = *text;
}

void Objective::Ok()
{
    // Relative, so the scene that should follow must come directly after this one in the load
    // order.
    SceneManager::LoadScene(SceneManager::ActiveSceneIndex() + 1);
    AdvertisingSystem::ADShowNativeCall();
}
