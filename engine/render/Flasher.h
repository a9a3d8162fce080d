#pragma once
#include "engine/core/GameObject.h"

// Flashes a lamp (a beacon's light): shows it for the first `lit_fraction` of
// every `period` and hides it for the rest, counting game time, so a paused game
// holds it as it is.
class Flasher final : public Component
{
public:
    static void Bind(Binder<Flasher>& b);

protected:
    void Update() override;

private:
    // Scene data.
    Handle<GameObject> lamp;
    float period = 0.8f; // seconds
    float lit_fraction = 0.5f;

    float phase = 0; // seconds into the period
};
