#pragma once
#include "engine/core/GameObject.h"

// The first screen: it stands for twelve seconds of game time and then moves on
// to the main menu, the scene named "Sample".
class Splash final : public Component
{
public:
    static void Bind(Binder<Splash>& b);

protected:
    void Start() override;

private:
    static constexpr float kShownSeconds = 12;

    Routine ShowSplash();
};
