#include "game/ads/PluginsInitialization.h"

#include "engine/core/StaticState.h"

bool PluginsInitialization::isPluginInitialized = false;

void PluginsInitialization::Bind(Binder<PluginsInitialization>&)
{
}

void PluginsInitialization::Register()
{
    StaticState::Register([] { isPluginInitialized = false; });
    StaticState::ExposeVariable("PluginsInitialization.isPluginInitialized", isPluginInitialized);
}
