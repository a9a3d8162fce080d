/*
 * Owns the mixer that sounds go to, starting with a recording one. Register ties it to the
 * engine's reset and to the state dump, and both look up the mixer in use when they run, so they
 * follow a swap made through Use.
 */
#include "engine/audio/Mixer.h"

#include "engine/audio/RecordingMixer.h"
#include "engine/core/StaticState.h"
#include "engine/io/StateDump.h"

namespace {

std::unique_ptr<Mixer>& CurrentMixer()
{
    static std::unique_ptr<Mixer> mixer = std::make_unique<RecordingMixer>();
    return mixer;
}

} // namespace

void Mixer::Register()
{
    // Each engine run records afresh, unless a front end put its own mixer in.
    StaticState::Register([] {
        if (dynamic_cast<RecordingMixer*>(CurrentMixer().get()))
            CurrentMixer() = std::make_unique<RecordingMixer>();
    });
    StateDump::AddSection("audio", [] {
        auto* recording = dynamic_cast<RecordingMixer*>(CurrentMixer().get());
        return recording ? recording->Dump() : nlohmann::json();
    });
}

Mixer& Mixer::Current()
{
    return *CurrentMixer();
}

void Mixer::Use(std::unique_ptr<Mixer> mixer)
{
    CurrentMixer() = mixer ? std::move(mixer) : std::make_unique<RecordingMixer>();
}
