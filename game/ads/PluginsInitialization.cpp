/*
 * Raises a static flag when the ad service reports that it has initialised; the subscription is
 * made in Awake, and the other components here test the flag before they ask the service for an
 * ad.
 */
#include "game/ads/PluginsInitialization.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/reflect/Binder.h"
#include "engine/services/AdService.h"

bool PluginsInitialization::isPluginInitialized = false;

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
    AdService::Instance().OnInitialised(*this, [] {
        isPluginInitialized = true;
        Log::Info("Plugins Initialized Successfully.....!!!");
    });
}

void PluginsInitialization::Register()
{
    // The flag is static and outlives the component, so nothing else would put it back to false
    // between runs.
    StaticState::Register([] { isPluginInitialized = false; });
    StaticState::ExposeVariable("PluginsInitialization.isPluginInitialized", isPluginInitialized);
}
