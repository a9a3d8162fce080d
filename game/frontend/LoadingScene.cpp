#include "game/frontend/LoadingScene.h"

#include "engine/core/Log.h"
#include "engine/reflect/Binder.h"
#include "engine/ui/Text.h"
#include "game/SceneChecks.h"
#include "game/ads/RandomIconsHandling.h"

#include <string>

void LoadingScene::Bind(Binder<LoadingScene>& b)
{
    b.Field("random_icon", &LoadingScene::random_icon).Field("progress", &LoadingScene::progress);
    b.Method("LoadNextScene", &LoadingScene::LoadNextScene);
}

void LoadingScene::CheckScene(const LoadingScene& self, SceneProblems& problems)
{
    SceneFields f(self, problems);
    f.Object("progress");
    f.Object("random_icon");
}

int LoadingScene::Percent(float progress)
{
    return static_cast<int>(progress * 100); // toward zero
}

void LoadingScene::Start()
{
    // The routine's first steps run inside this call, so the load is under way
    // before the first frame below reads it.
    StartRoutine("LoadNextScene");
}

Routine LoadingScene::LoadNextScene()
{
    if (RandomIconsHandling* icons = random_icon.Get())
        icons->StartUpdateIcon();
    async = SceneManager::LoadSceneAsync(SceneManager::ActiveSceneIndex() + 1);
    // The finished load replaces this scene, and this routine with it. The
    // condition holds no copy of the load: g++ 12 destroys a co_await's
    // temporary twice, and a shared_ptr captured there is released once too often.
    co_await WaitUntil([this] { return async->IsDone(); });
}

void LoadingScene::Update()
{
    const int percent = Percent(async ? async->Progress() : 0);
    Log::Debug("{}", percent);
    if (Text* label = progress.Get())
        label->text = std::to_string(percent);
}
