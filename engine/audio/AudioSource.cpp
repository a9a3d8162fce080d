#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/RunTime.h"
#include "engine/core/StaticState.h"
#include "engine/reflect/Binder.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace {

// Changes smaller than these are not heard, and are not sent on.
constexpr float kVolumeStep = 0.004f, kPitchStep = 0.005f, kPanStep = 0.02f;
constexpr float kMinPitch = 0.25f, kMaxPitch = 4;
constexpr float kPanFullFrom = 2; // m from the listener: nearer, a source pans less

bool Differs(const VoiceSettings& a, const VoiceSettings& b)
{
    return std::abs(a.volume - b.volume) > kVolumeStep || ((a.volume == 0) != (b.volume == 0)) ||
           std::abs(a.pitch - b.pitch) > kPitchStep || std::abs(a.pan - b.pan) > kPanStep;
}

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
    b.Field("pitch", &AudioSource::pitch);
    b.Field("loop", &AudioSource::loop).Field("play_on_awake", &AudioSource::play_on_awake);
    b.Field("spatial", &AudioSource::spatial)
        .Field("near_distance", &AudioSource::near_distance)
        .Field("far_distance", &AudioSource::far_distance);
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

VoiceSettings AudioSource::Heard() const
{
    VoiceSettings heard{std::clamp(volume, 0.0f, 1.0f), std::clamp(pitch, kMinPitch, kMaxPitch), 0};
    const AudioListener* listener = spatial ? AudioListener::Current() : nullptr;
    if (!listener)
        return heard;
    const Transform& ears = listener->Owner().Transform();
    const glm::vec3 away = Owner().Transform().Position() - ears.Position();
    const float distance = glm::length(away);
    if (distance >= far_distance) {
        heard.volume = 0;
        return heard;
    }
    // Inverse distance past `near_distance`, eased to nothing toward `far_distance`.
    const float fall = distance > near_distance ? near_distance / distance : 1.0f;
    const float edge = std::clamp((far_distance - distance) / (0.25f * far_distance), 0.0f, 1.0f);
    heard.volume *= fall * edge;
    if (distance > 1e-3f)
        heard.pan = std::clamp(glm::dot(away / distance, ears.Right()), -1.0f, 1.0f) *
                    std::min(1.0f, distance / kPanFullFrom);
    return heard;
}

void AudioSource::Awake()
{
    applied = Heard();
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
    applied = Heard();
    clip_ends = loop ? std::numeric_limits<double>::infinity() : Now() + clip->Length() / applied.pitch;
    Mixer::Current().Play(voice, *clip, applied, loop);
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
    VoiceSettings heard = Heard();
    heard.volume = std::clamp(heard.volume * volume_scale, 0.0f, 1.0f);
    one_shots.push_back({v, Now() + one_shot->Length() / heard.pitch});
    Mixer::Current().Play(v, *one_shot, heard, false);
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

// At once, where a write to the field waits for the frame's end: a sound played
// right after starts over the new level.
void AudioSource::SetVolume(float value)
{
    volume = value;
    Apply();
}

void AudioSource::Apply()
{
    if (const VoiceSettings wanted = Heard(); Differs(wanted, applied)) {
        applied = wanted;
        if (voice && Now() < clip_ends)
            Mixer::Current().Set(voice, wanted);
    }
}

// After every Update: what the game wrote this frame, and where the camera went.
void AudioSource::LateUpdate()
{
    Apply();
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
