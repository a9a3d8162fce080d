#pragma once
#include "engine/core/GameObject.h"

// Preloads a rewarded video for its placement each time its object is shown and
// plays it when its button is pressed, once the ad service is ready. The reward
// is whoever listens for the finished video at that moment.
class RewardedVideo final : public Component
{
public:
    static void Bind(Binder<RewardedVideo>& b);

    void showRewardedVideo();

protected:
    void OnEnable() override;

private:
    int index = 0; // scene data: the placement
};
