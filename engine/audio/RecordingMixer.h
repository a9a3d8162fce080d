#pragma once
#include "engine/audio/Mixer.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The headless mixer: keeps every sound event with its run time, for tests and state dumps.
class RecordingMixer final : public Mixer
{
public:
    struct Event
    {
        double time;      // unscaled seconds of the run
        std::string what; // "play", "loop", "volume", "stop", "pause all", "resume all"
        int voice;
        std::string clip;
        float volume;
    };

    void Play(int voice, const AudioClip& clip, float volume, bool loop) override;
    void SetVolume(int voice, float volume) override;
    void Stop(int voice) override;
    void PauseAll(bool paused) override;

    const std::vector<Event>& Events() const { return events; }
    nlohmann::json Dump() const;

private:
    std::vector<Event> events;
};
