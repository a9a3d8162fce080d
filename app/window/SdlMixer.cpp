/*
 * Plays clips through SDL_mixer, with callers naming sounds by voice numbers. Two maps link voices
 * and channels, and a voice counts as playing only while both agree and the channel is still
 * sounding. Open comes first; until it succeeds, Play and PauseAll do nothing.
 */
#include "app/window/SdlMixer.h"

#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>
#include <cstdlib>
#include <iostream>

SdlMixer::~SdlMixer()
{
    if (!open)
        return;
    // Playback stops before the chunks are freed, and they are freed before the device closes.
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixer::Open()
{
    auto attempt = [] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            // Undoes the first step, so that a second attempt starts afresh with the dummy driver.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    };
    open = attempt();
    if (!open) {
        std::cerr << "roadcrew: no sound device (" << SDL_GetError() << "); playing silent\n";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        open = attempt();
    }
    if (open)
        Mix_AllocateChannels(kChannels);
    return open;
}

int SdlMixer::ChannelOf(int voice) const
{
    auto it = voice_channel.find(voice);
    if (it == voice_channel.end() || channel_voice[it->second] != voice || !Mix_Playing(it->second))
        return -1;
    return it->second;
}

void SdlMixer::Play(int voice, const AudioClip& clip, float volume, bool loop)
{
    if (!open)
        return;
    // The reference writes a loaded chunk into the map, so each file is loaded once; a failed load
    // stays null and is tried again next time.
    Mix_Chunk*& chunk = chunks[clip.File().string()];
    if (!chunk)
        chunk = Mix_LoadWAV(clip.File().c_str());
    if (!chunk)
        return;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels)
        return; // every channel busy: this one is not heard
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    voice_channel[voice] = channel;
    channel_voice[channel] = voice;
    // Forgets voices whose channel was taken over: if voice 7 had channel 2 and voice 9 now gets
    // it, 7 is dropped.
    std::erase_if(voice_channel,
                  [this](const auto& entry) { return channel_voice[entry.second] != entry.first; });
}

void SdlMixer::SetVolume(int voice, float volume)
{
    if (const int channel = ChannelOf(voice); channel >= 0)
        Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void SdlMixer::Stop(int voice)
{
    if (const int channel = ChannelOf(voice); channel >= 0)
        Mix_HaltChannel(channel);
    voice_channel.erase(voice);
}

void SdlMixer::PauseAll(bool paused)
{
    if (!open)
        return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}
