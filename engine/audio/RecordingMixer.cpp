/*
 * Turns each mixer call into an event stamped with the run time, and Dump writes the kept events
 * out as JSON, oldest first. Set and Stop receive only a voice number, so Play remembers the
 * clip's name for them in clip_of.
 */
#include "engine/audio/RecordingMixer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/RunTime.h"

void RecordingMixer::Play(int voice, const AudioClip& clip, const VoiceSettings& settings, bool loop)
{
    // Voices are numbered upwards: once too many are remembered, the oldest go.
    if (clip_of.size() >= kKept)
        clip_of.erase(clip_of.begin());
    // Entered after the eviction above, so the new voice is not the one dropped.
    clip_of[voice] = clip.Name();
    Record({RunTime(), loop ? "loop" : "play", voice, clip.Name(), settings});
}

void RecordingMixer::Set(int voice, const VoiceSettings& settings)
{
    Record({RunTime(), "set", voice, ClipOf(voice), settings});
}

void RecordingMixer::Stop(int voice)
{
    // Recorded before the erase, which would otherwise leave the event without its clip name.
    Record({RunTime(), "stop", voice, ClipOf(voice), {0, 1, 0}});
    clip_of.erase(voice);
}

void RecordingMixer::PauseAll(bool paused)
{
    Record({RunTime(), paused ? "pause all" : "resume all", 0, "", {0, 1, 0}});
}

std::string RecordingMixer::ClipOf(int voice) const
{
    const auto it = clip_of.find(voice);
    // A voice already stopped or evicted gets an empty name.
    return it == clip_of.end() ? "" : it->second;
}

void RecordingMixer::Record(Event e)
{
    // Events are added only here, one at a time, so testing for equality is enough to hold the
    // bound.
    if (events.size() == kKept)
        events.pop_front();
    events.push_back(std::move(e));
}

nlohmann::json RecordingMixer::Dump() const
{
    nlohmann::json list = nlohmann::json::array();
    for (const Event& e : events)
        list.push_back({{"time", e.time},
                        {"event", e.what},
                        {"voice", e.voice},
                        {"clip", e.clip},
                        {"volume", e.settings.volume},
                        {"pitch", e.settings.pitch},
                        {"pan", e.settings.pan}});
    return list;
}
