/*
 * Sends one show or hide request for a fixed placement on each enable. An enable that comes before
 * the plugins are initialised is dropped, not queued.
 */
#include "game/ads/Banner.h"

#include "engine/reflect/Binder.h"
#include "engine/services/AdService.h"
#include "game/ads/PluginsInitialization.h"

namespace {
constexpr int kBannerPlacement = 0;
} // namespace

void Banner::Bind(Binder<Banner>& b)
{
    b.Field("isBanner", &Banner::isBanner);
}

void Banner::OnEnable()
{
    if (!PluginsInitialization::isPluginInitialized)
        return;
    if (isBanner)
        AdService::Instance().ShowBanner(kBannerPlacement);
    else
        AdService::Instance().HideBanner();
}
