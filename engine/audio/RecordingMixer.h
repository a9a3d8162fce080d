#pragma once
#include "engine/audio/Mixer.h"

#include <deque>
#include <nlohmann/json.hpp>
#include <string>

// The headless mixer: keeps the sound events with their run times, for tests and
// state dumps: the most recent kKept of them, so a long run's memory stays bounded.
class RecordingMixer final : public Mixer
{
public:
    static constexpr size_t kKept = 10000;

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

    const std::deque<Event>& Events() const { return events; }
    nlohmann::json Dump() const;

private:
    void Record(Event e);

    std::deque<Event> events;
};
