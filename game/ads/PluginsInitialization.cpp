/*
 * Turns the ad service's one-time answer into a static flag that other ad components test before
 * asking for anything.
 */
#include "game/ads/PluginsInitialization.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/reflect/Binder.h"
#include "engine/services/AdService.h"

bool PluginsInitialization::isPluginInitialized = false;
bool PluginsInitialization::subscribed = false;

void PluginsInitialization::Bind(Binder<PluginsInitialization>& b)
{
    b.Method("RegisterEvents", &PluginsInitialization::RegisterEvents);
}

void PluginsInitialization::Awake()
{
    RegisterEvents();
}

void PluginsInitialization::RegisterEvents()
{
    if (subscribed)
        return; // later visits of the menu: one answer, one line
    // Set before the service is called, so even an answer given during the call finds the
    // subscription marked.
    subscribed = true;
    AdService::Instance().OnInitialisedForTheRun([] {
        isPluginInitialized = true;
        Log::Debug("Plugins Initialized Successfully.....!!!");
    });
}

void PluginsInitialization::Register()
{
    StaticState::Register([] {
        isPluginInitialized = false;
        // Both must go back together: were this left true, RegisterEvents would return early in
        // the next run and the ready flag would stay false.
        subscribed = false; // the run's fresh ad service knows no one
    });
    StaticState::ExposeVariable("PluginsInitialization.isPluginInitialized", isPluginInitialized);
}
