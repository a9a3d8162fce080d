#include "engine/audio/RecordingMixer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/RunTime.h"

#include <algorithm>

void RecordingMixer::Play(int voice, const AudioClip& clip, float volume, bool loop)
{
    Record({RunTime(), loop ? "loop" : "play", voice, clip.Name(), volume});
}

void RecordingMixer::SetVolume(int voice, float volume)
{
    const auto playing =
        std::find_if(events.rbegin(), events.rend(), [&](const Event& e) { return e.voice == voice; });
    Record({RunTime(), "volume", voice, playing == events.rend() ? "" : playing->clip, volume});
}

void RecordingMixer::Stop(int voice)
{
    const auto playing =
        std::find_if(events.rbegin(), events.rend(), [&](const Event& e) { return e.voice == voice; });
    Record({RunTime(), "stop", voice, playing == events.rend() ? "" : playing->clip, 0});
}

void RecordingMixer::PauseAll(bool paused)
{
    Record({RunTime(), paused ? "pause all" : "resume all", 0, "", 0});
}

void RecordingMixer::Record(Event e)
{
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
                        {"volume", e.volume}});
    return list;
}
