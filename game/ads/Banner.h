#pragma once
#include "engine/core/GameObject.h"

// Shows or hides the banner each time its object is shown, once the ad service
// is ready.
class Banner final : public Component
{
public:
    static void Bind(Binder<Banner>& b);

protected:
    void OnEnable() override;

private:
    bool isBanner = true; // scene data: show (true) or hide (false)
};
