#pragma once
#include "engine/audio/Mixer.h"

#include <map>
#include <string>

struct Mix_Chunk;

// The engine's mixer on SDL2_mixer: one channel a voice, chunks loaded once. With
// no sound card it falls back to SDL's dummy driver; Open() is false only when
// even that fails, and the game then plays on silent.
class SdlMixer final : public Mixer
{
public:
    static constexpr int kChannels = 32;

    ~SdlMixer() override;
    bool Open();

    void Play(int voice, const AudioClip& clip, float volume, bool loop) override;
    void SetVolume(int voice, float volume) override;
    void Stop(int voice) override;
    void PauseAll(bool paused) override;

private:
    int ChannelOf(int voice) const; // -1 once the voice has ended or lost its channel

    bool open = false;
    std::map<std::string, Mix_Chunk*> chunks;
    std::map<int, int> voice_channel;
    int channel_voice[kChannels] = {};
};
