#pragma once
#include "engine/audio/Mixer.h"

#include <deque>
#include <map>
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
        std::string what; // "play", "loop", "set", "stop", "pause all", "resume all"
        int voice;
        std::string clip;
        VoiceSettings settings; // as played or set; a stop's volume is 0
    };

    void Play(int voice, const AudioClip& clip, const VoiceSettings& settings, bool loop) override;
    void Set(int voice, const VoiceSettings& settings) override;
    void Stop(int voice) override;
    void PauseAll(bool paused) override;

    const std::deque<Event>& Events() const { return events; }
    nlohmann::json Dump() const;

private:
    void Record(Event e);
    std::string ClipOf(int voice) const;

    std::deque<Event> events;
    std::map<int, std::string> clip_of; // by voice, for the events that name no clip
};
