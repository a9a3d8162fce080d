/*
 * Keeps the voices of one source: at most one for its own clip, and one for each one-shot still
 * sounding. Each start takes a number from a counter shared by all sources and notes an end time,
 * and Update later forgets what has run out. The mixer is told of starts, stops and volume changes
 * but never asked, so the noted times decide what is playing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Mixer.h"
#include "engine/audio/RunTime.h"
#include "engine/core/StaticState.h"
#include "engine/reflect/Binder.h"

#include <algorithm>
#include <limits>

namespace {

int& VoiceCounter()
{
    static int next = 1;
    return next;
}

} // namespace

// Each engine run numbers its voices afresh.
void AudioSource::Register()
{
    StaticState::Register([] { VoiceCounter() = 1; });
}

void AudioSource::Bind(Binder<AudioSource>& b)
{
    b.Field("clip", &AudioSource::clip).Field("volume", &AudioSource::volume);
    b.Field("loop", &AudioSource::loop).Field("play_on_awake", &AudioSource::play_on_awake);
    b.Method("Play", &AudioSource::Play).Method("Stop", &AudioSource::Stop);
}

int AudioSource::NextVoice()
{
    // Gives the present number and then steps on, so no two sounds of a run share a voice.
    return VoiceCounter()++;
}

double AudioSource::Now() const
{
    return RunTime();
}

void AudioSource::Awake()
{
    // Takes the starting volume as already applied, so that the first Update does not see it as a
    // change.
    applied_volume = volume;
    if (play_on_awake)
        Play();
}

void AudioSource::Play()
{
    if (voice)
        Mixer::Current().Stop(voice);
    voice = 0;
    if (!clip)
        return; // a source with no clip plays nothing, as the game expects
    voice = NextVoice();
    clip_ends = loop ? std::numeric_limits<double>::infinity() : Now() + clip->Length();
    applied_volume = std::clamp(volume, 0.0f, 1.0f);
    Mixer::Current().Play(voice, *clip, applied_volume, loop);
}

void AudioSource::Stop()
{
    if (voice)
        Mixer::Current().Stop(voice);
    // Voice 0 marks the clip as stopped, whatever end time is left behind. One-shots play on.
    voice = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& one_shot, float volume_scale)
{
    if (!one_shot)
        return;
    const int v = NextVoice();
    one_shots.push_back({v, Now() + one_shot->Length()});
    Mixer::Current().Play(v, *one_shot, std::clamp(volume * volume_scale, 0.0f, 1.0f), false);
}

bool AudioSource::IsPlaying() const
{
    const double now = Now();
    if (voice && now < clip_ends)
        return true;
    // Compares times directly, so the answer is right even before Update has cleared the ended
    // ones.
    return std::any_of(one_shots.begin(), one_shots.end(), [&](const OneShot& s) { return now < s.ends; });
}

void AudioSource::SetVolume(float value)
{
    volume = value;
}

// A volume written straight into the field (as the game does) reaches what plays.
void AudioSource::Update()
{
    const float wanted = std::clamp(volume, 0.0f, 1.0f);
    if (wanted != applied_volume) {
        // Noted even when nothing plays, since Play reads the volume field afresh.
        applied_volume = wanted;
        if (voice && Now() < clip_ends)
            Mixer::Current().SetVolume(voice, wanted);
    }
    const double now = Now();
    std::erase_if(one_shots, [&](const OneShot& s) { return now >= s.ends; });
    if (voice && now >= clip_ends)
        voice = 0;
}

void AudioSource::OnDisable()
{
    Stop();
    for (const OneShot& s : one_shots)
        Mixer::Current().Stop(s.voice);
    one_shots.clear();
}
