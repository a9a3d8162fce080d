#pragma once
#include <memory>

class AudioClip;

// Where sounds go. The window's front end plays them through SDL2_mixer;
// headless runs record them, so tests and dumps can check what played, when,
// and how loud. Voices are numbered by the sources; volumes are 0..1.
class Mixer
{
public:
    virtual ~Mixer() = default;
    virtual void Play(int voice, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void PauseAll(bool paused) = 0; // the window lost or regained focus

    // The mixer sounds go to; a recording one unless the front end sets another.
    static Mixer& Current();
    static void Use(std::unique_ptr<Mixer> mixer);
    static void Register(); // its reset and state-dump section; once a process
};
