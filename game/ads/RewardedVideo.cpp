/*
 * Loads a video on enable and shows it on request, both by the same index; a call made while the
 * plugin flag is unset is dropped, not kept for later.
 */
#include "game/ads/RewardedVideo.h"

#include "engine/reflect/Binder.h"
#include "engine/services/AdService.h"
#include "game/ads/PluginsInitialization.h"

void RewardedVideo::Bind(Binder<RewardedVideo>& b)
{
    b.Field("index", &RewardedVideo::index);
    b.Method("showRewardedVideo", &RewardedVideo::showRewardedVideo);
}

void RewardedVideo::OnEnable()
{
    if (PluginsInitialization::isPluginInitialized)
        AdService::Instance().LoadRewardedVideo(index);
}

void RewardedVideo::showRewardedVideo()
{
    if (PluginsInitialization::isPluginInitialized)
        AdService::Instance().ShowRewardedVideo(index);
}
