#pragma once
#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

class AudioClip;
class AudioSource;
class Image;
class RandomIconsHandling;
class SceneProblems;
class Slider;
class Sprite;
class Template;

// The main menu: it makes the settings object on the first visit of a run,
// shows the stored volumes and steering scheme, and handles the menu's buttons
// (play, help and settings, the exit popup, quit, more games, the steering
// schemes) and its two volume sliders.
class MainMenu final : public Component
{
public:
    static void Bind(Binder<MainMenu>& b);
    // What it reads of its scene, for `--check-scenes`.
    static void CheckScene(const MainMenu& self, SceneProblems& problems);

    static constexpr int kExitPopup = 0;
    static constexpr int kSettingsPopup = 1;
    static constexpr int kPopupCount = 2;
    static constexpr float kTurnDegreesPerSecond = -20;
    static constexpr float kRatingThanksSeconds = 2;

    void ControlsHandling(const std::string& name);
    void MusicVolume();
    void SoundVolume();
    void Exit();
    void MoreGame();
    void HideRatingThanks();

protected:
    void Start() override;
    void Update() override;

private:
    void ControlsSwitching(int value);
    void SetPopup(int index, bool value);
    void RateUs();

    // Scene data.
    Handle<RandomIconsHandling> random_icons;
    std::shared_ptr<Template> data_storage;
    std::vector<Handle<GameObject>> dialogues;
    std::vector<Handle<AudioSource>> audio_source; // by SceneAudio: music, effects
    std::shared_ptr<AudioClip> button_press_clip;
    Handle<Slider> music_slider;
    Handle<Slider> sound_slider;
    std::vector<Handle<Image>> setting_btns; // by steering scheme
    std::vector<std::shared_ptr<Sprite>> setting_btn_pressed;
    std::vector<std::shared_ptr<Sprite>> setting_btn_unpressed;
    Handle<GameObject> PlayBtn;
    Handle<GameObject> PlayBtnRing;
    Handle<GameObject> rating_thanks; // the player's answer when there is no rating page to open
};
