#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <vector>

// Plays clips from its object: its own clip (Play, Stop, looping or not) and
// one-shots on top of it. Sound runs in real time, paused game or not, and stops
// when its object is switched off.
class AudioSource final : public Component
{
public:
    static void Bind(Binder<AudioSource>& b);
    static void Register(); // its reset for each engine run; once a process

    std::shared_ptr<AudioClip> clip;
    float volume = 1; // 0..1; a change reaches what is playing
    bool loop = false;
    bool play_on_awake = false;

    void Play();
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& one_shot, float volume_scale = 1);
    // Its clip, or a one-shot, is still sounding.
    bool IsPlaying() const;
    void SetVolume(float value);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    static int NextVoice();
    double Now() const;

    int voice = 0; // its clip's voice while playing
    double clip_ends = 0;
    float applied_volume = 1;
    struct OneShot
    {
        int voice;
        double ends;
    };
    std::vector<OneShot> one_shots;
};
