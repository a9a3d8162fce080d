#pragma once
#include "engine/core/GameObject.h"

// Starts the ad mediation service and keeps the flag that says it is ready.
// Every request to the service (interstitials, rewarded videos, the banner) is
// made only while the flag is set; requests to the host activity are not gated.
class PluginsInitialization final : public Component
{
public:
    static void Bind(Binder<PluginsInitialization>& b);

    // False at process start; set when the service reports that it has
    // initialised, never cleared.
    static bool isPluginInitialized;

    // Subscribes to the service's initialisation-succeeded event, once a run:
    // the handler touches only the flag, so it stays subscribed after its scene
    // is gone, and an answer that comes after the player left the menu counts.
    void RegisterEvents();

    // Resets with every run and shows the flag to scripts and state dumps.
    static void Register();

protected:
    void Awake() override;

private:
    static bool subscribed; // this run
};
