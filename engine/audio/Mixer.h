#pragma once
#include <memory>

class AudioClip;

// How one voice sounds: its loudness, its pitch (a rate: 2 plays an octave up and
// twice as fast) and where it stands between the speakers.
struct VoiceSettings
{
    float volume = 1; // 0..1
    float pitch = 1;  // 0.25..4
    float pan = 0;    // -1 left .. +1 right

    bool operator==(const VoiceSettings&) const = default;
};

// Where sounds go. The window's front end mixes them into its sound device;
// headless runs record them, so tests and dumps can check what played, when,
// how loud and at what pitch. Voices are numbered by the sources.
class Mixer
{
public:
    virtual ~Mixer() = default;
    virtual void Play(int voice, const AudioClip& clip, const VoiceSettings& settings, bool loop) = 0;
    virtual void Set(int voice, const VoiceSettings& settings) = 0;
    virtual void Stop(int voice) = 0;
    virtual void PauseAll(bool paused) = 0; // the window lost or regained focus

    // The mixer sounds go to; a recording one unless the front end sets another.
    static Mixer& Current();
    static void Use(std::unique_ptr<Mixer> mixer);
    static void Register(); // its reset and state-dump section; once a process
};
