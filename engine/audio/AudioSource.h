#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <vector>

// Plays clips from its object: its own clip (Play, Stop, looping or not) and
// one-shots on top of it. Sound runs in real time, paused game or not, and stops
// when its object is switched off.
//
// A spatial source is placed where its object is: heard at full volume up to
// `near_distance` from the listener (AudioListener), fading with distance to
// nothing at `far_distance`, and panned toward the listener's side it stands on.
// Volume, pitch and place are applied after every Update, so a value written
// straight into a field (as the game does) reaches what is playing.
class AudioSource final : public Component
{
public:
    static void Bind(Binder<AudioSource>& b);
    static void Register(); // its reset for each engine run; once a process

    std::shared_ptr<AudioClip> clip;
    float volume = 1; // 0..1; a change reaches what is playing
    float pitch = 1;  // 0.25..4; so does this
    bool loop = false;
    bool play_on_awake = false;
    bool spatial = false;
    float near_distance = 8; // m
    float far_distance = 80; // m

    void Play();
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& one_shot, float volume_scale = 1);
    // Its clip, or a one-shot, is still sounding.
    bool IsPlaying() const;
    // Sets the volume and applies it at once (a write to the field is applied
    // after the frame's updates).
    void SetVolume(float value);
    // How it sounds now: its volume and pitch, with its place's loudness and pan.
    VoiceSettings Heard() const;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    static int NextVoice();
    double Now() const;
    void Apply(); // what it sounds like now, to the mixer

    int voice = 0; // its clip's voice while playing
    double clip_ends = 0;
    VoiceSettings applied;
    struct OneShot
    {
        int voice;
        double ends;
    };
    std::vector<OneShot> one_shots;
};
