#pragma once
#include "engine/core/GameObject.h"

// Shows an interstitial for its placement each time its object is shown, once
// the ad service is ready.
class ShowAds final : public Component
{
public:
    static void Bind(Binder<ShowAds>& b);

    void TestingAd();

protected:
    void OnEnable() override;

private:
    int index = 0; // scene data: the placement
};
