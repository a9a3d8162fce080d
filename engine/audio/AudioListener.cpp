/*
 * Keeps a process-wide list of enabled listeners, in the order they were enabled. Enabling
 * appends, disabling removes, and Current takes the back, so switching off the newest listener
 * hands hearing back to the one enabled before it.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/StaticState.h"
#include "engine/reflect/Binder.h"

#include <algorithm>
#include <vector>

namespace {

// Enabled listeners, the last enabled at the back.
std::vector<Handle<AudioListener>>& Listeners()
{
    static std::vector<Handle<AudioListener>> listeners;
    return listeners;
}

} // namespace

void AudioListener::Bind(Binder<AudioListener>&)
{
}

void AudioListener::Register()
{
    StaticState::Register([] { Listeners().clear(); });
}

AudioListener* AudioListener::Current()
{
    auto& listeners = Listeners();
    // Handles that no longer resolve are dropped first, so the back entry is a live listener.
    std::erase_if(listeners, [](const Handle<AudioListener>& h) { return !h; });
    return listeners.empty() ? nullptr : listeners.back().Get();
}

void AudioListener::OnEnable()
{
    Listeners().push_back(this);
}

void AudioListener::OnDisable()
{
    std::erase_if(Listeners(), [this](const Handle<AudioListener>& h) { return !h || h.Get() == this; });
}
