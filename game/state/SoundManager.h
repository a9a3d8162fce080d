#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

#include <memory>
#include <vector>

// The sound of the level scene: music, one-shot effects, the task step sounds and
// the vehicle's own engine sound, at the two stored volumes, which the player
// changes with two sliders. Lives on "EventHandling".
class SoundManager final : public Component
{
public:
    static void Bind(Binder<SoundManager>& b);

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

protected:
    void Start() override;

private:
    // An entry of the scene data, or nothing where the scene has none: a bad
    // index never reads past the end.
    AudioSource* Source(int index) const;
    std::shared_ptr<AudioClip> Clip(int index) const;
    void SetEngineSound();

    // Scene data.
    std::vector<Handle<AudioSource>> audio_source; // 0 music, 1 effects, 2 task step sounds
    std::vector<std::shared_ptr<AudioClip>> clips; // 0-3 task steps, 4 button, 5 failed, 6 complete
    Handle<Slider> music_slider;
    Handle<Slider> sound_slider;

    // Found at start-up.
    Handle<GameObject> vehicle_audio;
};
