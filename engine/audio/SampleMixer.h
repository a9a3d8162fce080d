#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Mixes the voices into 16-bit stereo at one output rate, for a front end that
// hands it a sound device's buffer.
//
// Each voice plays its clip's samples at its own rate (pitch times the clip's
// rate over the output's, by linear interpolation), volume and pan. A new
// setting, a start and a stop reach the samples over one block (kBlock frames,
// under 6 ms), so nothing clicks. A limiter on the sum keeps the mix at or under
// kCeiling of full scale however many voices sound at once: it looks one block
// ahead, so its gain is down before a loud block begins, and comes back up
// slowly (kRelease a block) once the mix is quiet again.
//
// The game's thread plays, sets and stops voices while the device's thread
// renders: one lock guards the voices, held only briefly on either side.
class SampleMixer final : public Mixer
{
public:
    static constexpr size_t kBlock = 256;
    static constexpr float kCeiling = 0.89f; // of full scale: about -1 dB
    static constexpr float kRelease = 0.02f; // of the gain, a block

    explicit SampleMixer(int output_rate);

    void Play(int voice, const AudioClip& clip, const VoiceSettings& settings, bool loop) override;
    void Set(int voice, const VoiceSettings& settings) override;
    void Stop(int voice) override;
    void PauseAll(bool paused) override;

    // Fills `frames` stereo frames, left and right interleaved.
    void Render(int16_t* out, size_t frames);
    // The voices still sounding, a stopping one included until it has faded.
    size_t VoiceCount() const;

private:
    struct Voice
    {
        std::shared_ptr<const AudioClip::Samples> samples;
        double position = 0; // in the clip's frames
        bool loop = false;
        bool stopping = false;
        VoiceSettings target;
        float left = 0, right = 0; // the gains reached at the end of the last block
    };

    std::shared_ptr<const AudioClip::Samples> SamplesOf(const AudioClip& clip);
    void MixBlock(std::vector<float>& block);
    bool MixVoice(Voice& voice, std::vector<float>& block) const; // false once it has ended
    void Limit(std::vector<float>& block, float next_peak);

    const int output_rate;
    mutable std::mutex lock;
    std::map<int, Voice> voices;
    std::map<std::string, std::shared_ptr<const AudioClip::Samples>> loaded; // by file
    bool paused = false;

    // The limiter's look-ahead: the block mixed but not yet handed out.
    std::vector<float> pending, next;
    float pending_peak = 0;
    float gain = 1;
    std::vector<int16_t> ready; // limited frames not yet handed out
    size_t ready_at = 0;
};
