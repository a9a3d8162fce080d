#include "app/window/SdlMixer.h"

#include "engine/core/EngineError.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdlib>
#include <iostream>

SdlMixer::~SdlMixer()
{
    if (!open)
        return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The device's thread asks for the next stretch of sound here.
void SdlMixer::Fill(void* self, unsigned char* stream, int bytes)
{
    static_cast<SdlMixer*>(self)->samples.Render(reinterpret_cast<int16_t*>(stream),
                                                 static_cast<size_t>(bytes) / (2 * sizeof(int16_t)));
}

bool SdlMixer::Open()
{
    auto attempt = [this] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        // Exactly this format, whatever the device's: SDL converts, and the mixer
        // writes 16-bit stereo frames as it is.
        if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_HookMusic(&SdlMixer::Fill, this);
        return true;
    };
    open = attempt();
    if (!open) {
        std::cerr << "roadcrew: no sound device (" << SDL_GetError() << "); playing silent\n";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        open = attempt();
    }
    return open;
}

void SdlMixer::Play(int voice, const AudioClip& clip, const VoiceSettings& settings, bool loop)
{
    if (!open)
        return;
    try {
        samples.Play(voice, clip, settings, loop);
    } catch (const EngineError& e) {
        std::cerr << "roadcrew: " << e.what() << "\n"; // that sound is not heard; the game goes on
    }
}

void SdlMixer::Set(int voice, const VoiceSettings& settings)
{
    samples.Set(voice, settings);
}

void SdlMixer::Stop(int voice)
{
    samples.Stop(voice);
}

void SdlMixer::PauseAll(bool paused)
{
    samples.PauseAll(paused);
}
