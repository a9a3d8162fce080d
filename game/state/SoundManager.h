#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "game/TaskTypes.h"

#include <memory>
#include <vector>

class SceneProblems;

// The sound of the level scene: music, one-shot effects, the task step sounds and
// the vehicle's own engine sound, at the two stored volumes, which the player
// changes with two sliders. Lives on "EventHandling".
class SoundManager final : public Component
{
public:
    static void Bind(Binder<SoundManager>& b);
    // What it reads of its scene, for `--check-scenes`.
    static void CheckScene(const SoundManager& self, SceneProblems& problems);
    // Its first clips are the sounds of the steps the task box's buttons play, in
    // step order: "Scan" sounds "step_scan".
    static void CheckStepSounds(const SoundManager& self, const GameObject& task_box,
                                SceneProblems& problems);

    void MusicVolume();
    void SoundVolume();
    void ButtonPress();
    void TaskSound(int index);
    void LevelComplete();
    void LevelFail();
    void MusicHandling(bool value);
    void SoundHandling(bool value);

    // An engine's loop plays only from this sound setting up.
    static constexpr float kEngineSoundFrom = 0.2f;
    // The volume of the sounds beside these (the vehicles' beeper, hiss and knock,
    // the work machines', traffic, the town's ambience): the sound setting, and
    // silence where the level silences its vehicles (a video offer open, the
    // level over).
    static float EffectsVolume();

protected:
    void Start() override;

private:
    // Its clips: the step sounds, scan to fill (rolling has none), then the effects.
    enum ClipIndex
    {
        kStepSoundCount = kFill + 1,
        kButtonClip = kStepSoundCount,
        kFailedClip,
        kCompleteClip,
        kClipCount,
    };

    // An entry of the scene data, or nothing where the scene has none: a bad
    // index never reads past the end.
    AudioSource* Source(int index) const;
    std::shared_ptr<AudioClip> Clip(int index) const;
    void SetEngineSound();

    // Scene data.
    std::vector<Handle<AudioSource>> audio_source; // by SceneAudio
    std::vector<std::shared_ptr<AudioClip>> clips; // by ClipIndex
    Handle<Slider> music_slider;
    Handle<Slider> sound_slider;

    // Found at start-up.
    Handle<GameObject> vehicle_audio;
};
