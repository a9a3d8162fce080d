/*
 * Asks the ad service for the interstitial at the scene's index, each time the component is
 * enabled or TestingAd is called.
 */
#include "game/ads/ShowAds.h"

#include "engine/core/Log.h"
#include "engine/reflect/Binder.h"
#include "engine/services/AdService.h"
#include "game/ads/PluginsInitialization.h"

void ShowAds::Bind(Binder<ShowAds>& b)
{
    b.Field("index", &ShowAds::index);
    b.Method("TestingAd", &ShowAds::TestingAd);
}

void ShowAds::OnEnable()
{
    // A request that comes too early is dropped, not queued; the next enable asks again.
    if (PluginsInitialization::isPluginInitialized)
        AdService::Instance().ShowInterstitial(index);
}

void ShowAds::TestingAd()
{
    Log::Debug("222222222222222222222222222222222222222222222222222");
    if (PluginsInitialization::isPluginInitialized) {
        Log::Debug("11111111111111111111111111111111");
        AdService::Instance().ShowInterstitial(index);
    }
}
