#pragma once
#include "engine/audio/SampleMixer.h"

// The engine's mixer on the sound device SDL2_mixer opens: the engine's own
// SampleMixer fills the device's buffer (pitch, pan and the limiter are its), in
// 16-bit stereo at kRate. With no sound card it falls back to SDL's dummy driver;
// Open() is false only when even that fails, and the game then plays on silent.
class SdlMixer final : public Mixer
{
public:
    static constexpr int kRate = 44100;

    ~SdlMixer() override;
    bool Open();

    void Play(int voice, const AudioClip& clip, const VoiceSettings& settings, bool loop) override;
    void Set(int voice, const VoiceSettings& settings) override;
    void Stop(int voice) override;
    void PauseAll(bool paused) override;

private:
    static void Fill(void* self, unsigned char* stream, int bytes);

    bool open = false;
    SampleMixer samples{kRate};
};
