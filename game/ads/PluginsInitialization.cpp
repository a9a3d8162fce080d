#include "game/ads/PluginsInitialization.h"

#include "engine/core/StaticState.h"

bool PluginsInitialization::isPluginInitialized = false;

void PluginsInitialization::Bind(Binder<PluginsInitialization>&)
{
}

void PluginsInitialization::Register()
{
    static const bool once = [] {
        StaticState::Register([] { isPluginInitialized = false; });
        StaticState::Expose(
            "PluginsInitialization.isPluginInitialized", [] { return FieldValue{isPluginInitialized}; },
            [](const FieldValue& v) {
                if (const bool* b = std::get_if<bool>(&v.value))
                    isPluginInitialized = *b;
            });
        return true;
    }();
    (void)once;
}
