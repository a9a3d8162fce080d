/*
 * Start launches ShowSplash by its bound name; the routine waits, then loads the next scene.
 */
#include "game/frontend/Splash.h"

#include "engine/io/SceneManager.h"
#include "engine/reflect/Binder.h"

void Splash::Bind(Binder<Splash>& b)
{
    b.Method("ShowSplash", &Splash::ShowSplash);
}

void Splash::Start()
{
    StartRoutine("ShowSplash");
}

Routine Splash::ShowSplash()
{
    co_await Seconds(kShownSeconds);
    SceneManager::LoadScene("Sample");
}
