/*
 * Produces output in blocks of kBlock frames. Render mixes the next block from the voices, limits
 * the pending one with that block's peak in view, converts it to 16 bits and hands it out in
 * whatever portions the caller asks for. The game-side calls only change voice state under the
 * lock, and MixBlock acts on it at the next block. The limiter's buffers and gain are used by
 * Render without the lock, so Render must not run on two threads at once.
 */
#include "engine/audio/SampleMixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kMinPitch = 0.25f, kMaxPitch = 4;

// Balance with an equal-power curve: the middle sounds both sides at full, a side
// fades the other one out.
void PanGains(const VoiceSettings& s, float& left, float& right)
{
    const float volume = std::clamp(s.volume, 0.0f, 1.0f);
    // Maps pan -1..1 to an angle of 0..pi/2. At 0 both gains are 0.707 * 1.414 = 1; at 0.5 the
    // left falls to about 0.54, while the right would reach 1.31 and is capped at 1.
    const float angle = (std::clamp(s.pan, -1.0f, 1.0f) + 1) * std::numbers::pi_v<float> / 4;
    left = volume * std::min(1.0f, std::cos(angle) * std::numbers::sqrt2_v<float>);
    right = volume * std::min(1.0f, std::sin(angle) * std::numbers::sqrt2_v<float>);
}

float Peak(const std::vector<float>& block)
{
    float peak = 0;
    for (float v : block)
        peak = std::max(peak, std::abs(v));
    return peak;
}

} // namespace

SampleMixer::SampleMixer(int output_rate)
    : output_rate(output_rate), pending(kBlock * 2, 0.0f), next(kBlock * 2, 0.0f)
{
}

std::shared_ptr<const AudioClip::Samples> SampleMixer::SamplesOf(const AudioClip& clip)
{
    const std::string file = clip.File().string();
    {
        std::lock_guard guard(lock);
        if (auto it = loaded.find(file); it != loaded.end())
            return it->second;
    }
    // Read outside the lock: the device keeps playing meanwhile.
    auto samples = std::make_shared<const AudioClip::Samples>(AudioClip::ReadSamples(clip.File()));
    std::lock_guard guard(lock);
    // If another call loaded the same file meanwhile, emplace keeps the first copy and this
    // returns that one.
    return loaded.emplace(file, std::move(samples)).first->second;
}

void SampleMixer::Play(int voice, const AudioClip& clip, const VoiceSettings& settings, bool loop)
{
    std::shared_ptr<const AudioClip::Samples> samples = SamplesOf(clip);
    // A sound without frames gets no voice, which also keeps the loop's fmod in MixVoice from
    // dividing by zero.
    if (samples->Frames() == 0)
        return;
    std::lock_guard guard(lock);
    // Both gains start at 0, so the first block fades the sound in. A voice already under this
    // number is replaced.
    voices[voice] = Voice{std::move(samples), 0, loop, false, settings, 0, 0};
}

void SampleMixer::Set(int voice, const VoiceSettings& settings)
{
    std::lock_guard guard(lock);
    if (auto it = voices.find(voice); it != voices.end() && !it->second.stopping)
        it->second.target = settings;
}

void SampleMixer::Stop(int voice)
{
    std::lock_guard guard(lock);
    if (auto it = voices.find(voice); it != voices.end())
        it->second.stopping = true;
}

void SampleMixer::PauseAll(bool value)
{
    std::lock_guard guard(lock);
    paused = value;
}

size_t SampleMixer::VoiceCount() const
{
    std::lock_guard guard(lock);
    return voices.size();
}

bool SampleMixer::MixVoice(Voice& voice, std::vector<float>& block) const
{
    float left = 0, right = 0;
    if (!voice.stopping)
        PanGains(voice.target, left, right);
    const AudioClip::Samples& s = *voice.samples;
    const size_t frames = s.Frames();
    // Clip frames to advance for each output frame: a 22050 Hz clip at pitch 1 into 44100 Hz
    // output moves 0.5 at a time.
    const double step = std::clamp(voice.target.pitch, kMinPitch, kMaxPitch) * s.rate / output_rate;
    const bool stereo = s.channels == 2;
    for (size_t i = 0; i < kBlock; ++i) {
        if (voice.position >= static_cast<double>(frames)) {
            if (!voice.loop)
                return false;
            // Keeps the overshoot, so the loop stays in time: with 1000 frames, position 1000.5
            // becomes 0.5.
            voice.position = std::fmod(voice.position, static_cast<double>(frames));
        }
        const auto at = static_cast<size_t>(voice.position);
        // The frame to blend toward: past the last one, a loop wraps to frame 0 and a single play
        // repeats the last frame.
        const size_t after = at + 1 < frames ? at + 1 : (voice.loop ? 0 : at);
        const auto blend = static_cast<float>(voice.position - static_cast<double>(at));
        auto sample = [&](size_t frame, int channel) {
            return s
                .data[frame * static_cast<size_t>(s.channels) + static_cast<size_t>(stereo ? channel : 0)];
        };
        const float ramp = static_cast<float>(i + 1) / kBlock;
        const float l = voice.left + (left - voice.left) * ramp;
        const float r = voice.right + (right - voice.right) * ramp;
        block[2 * i] += l * (sample(at, 0) + (sample(after, 0) - sample(at, 0)) * blend);
        block[2 * i + 1] += r * (sample(at, 1) + (sample(after, 1) - sample(at, 1)) * blend);
        voice.position += step;
    }
    voice.left = left;
    voice.right = right;
    return !voice.stopping; // a stopping voice has faded out over this block
}

void SampleMixer::MixBlock(std::vector<float>& block)
{
    std::fill(block.begin(), block.end(), 0.0f);
    std::lock_guard guard(lock);
    // Leaves the block silent and the voices' positions untouched, so they resume where they were.
    if (paused)
        return;
    for (auto it = voices.begin(); it != voices.end();)
        it = MixVoice(it->second, block) ? std::next(it) : voices.erase(it);
}

// The pending block goes out with the gain moving from where it was to what
// both it and the block after it allow: no sample of either passes the ceiling.
void SampleMixer::Limit(std::vector<float>& block, float next_peak)
{
    auto allowed = [](float peak) { return peak > kCeiling ? kCeiling / peak : 1.0f; };
    // A peak of 1.78 allows a gain of 0.89 / 1.78 = 0.5. The drop takes effect within this block,
    // while a rise is held to kRelease. The starting gain already suits the pending block, because
    // the previous call counted it as its next one.
    const float target = std::min({allowed(pending_peak), allowed(next_peak), gain + kRelease});
    for (size_t i = 0; i < kBlock; ++i) {
        const float g = gain + (target - gain) * static_cast<float>(i + 1) / kBlock;
        block[2 * i] *= g;
        block[2 * i + 1] *= g;
    }
    gain = target;
}

void SampleMixer::Render(int16_t* out, size_t frames)
{
    size_t written = 0;
    while (written < frames) {
        if (ready_at == ready.size()) {
            MixBlock(next);
            const float next_peak = Peak(next);
            Limit(pending, next_peak);
            ready.resize(kBlock * 2);
            for (size_t i = 0; i < ready.size(); ++i)
                ready[i] = static_cast<int16_t>(std::lround(std::clamp(pending[i], -1.0f, 1.0f) * 32767));
            ready_at = 0;
            // The block just mixed becomes pending, so output runs one block behind the mix and
            // the first 256 frames are silent. The old buffer is reused, as MixBlock clears it
            // first.
            std::swap(pending, next);
            pending_peak = next_peak;
        }
        // ready_at counts samples, two to a frame. A request for 300 frames from the start takes
        // 256, then 44 of a second block, and leaves 212 for the next call.
        const size_t take = std::min(frames - written, (ready.size() - ready_at) / 2);
        std::copy_n(ready.begin() + static_cast<std::ptrdiff_t>(ready_at), take * 2, out + written * 2);
        ready_at += take * 2;
        written += take;
    }
}
