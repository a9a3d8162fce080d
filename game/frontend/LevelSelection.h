#pragma once
#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

class AudioClip;
class AudioSource;
class SceneProblems;
class Sprite;
class Text;

// Level selection: the ten level buttons with the player's progress (unlocked,
// the one level a rewarded video can unlock, locked), the choice of an unlocked
// level, and the move on to the objective screen with it.
//
// The stored "Level" comes from a file a player can edit: everything indexed
// here reads it as the nearest level in 0..9, so a tampered value never reaches
// past the ten buttons.
class LevelSelection final : public Component
{
public:
    static void Bind(Binder<LevelSelection>& b);
    // What it reads of its scene, for `--check-scenes`.
    static void CheckScene(const LevelSelection& self, SceneProblems& problems);

    static constexpr int kPageCount = 5; // two levels a page
    static constexpr int kOfferMarker = 0;
    static constexpr int kLockMarker = 1;
    static constexpr int kMarkerCount = 2;

    void LevelUpdate();
    void LevelSelect(int value);
    void VideoComplete();
    void ControlsHandling(const std::string& name);

    int LevelRange() const { return level_range; }
    int CurrentLevel() const { return current_level; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Paint(int level, const std::vector<std::shared_ptr<Sprite>>& sprites);
    void SetMarker(int level, int marker, bool value);
    void Click();

    // Scene data.
    std::vector<Handle<GameObject>> levels;
    std::vector<std::shared_ptr<Sprite>> pressed_sprites;
    std::vector<std::shared_ptr<Sprite>> unpressed_sprites;
    Handle<GameObject> panel;
    std::vector<float> positions = std::vector<float>(kPageCount, 0.0f);
    std::vector<Handle<AudioSource>> audio_source; // by SceneAudio: music, effects
    std::shared_ptr<AudioClip> button_press_clip;
    // The label of "Ok", which plays DataStorage::current_level as it stands and
    // not the selection: it names that level, so nobody takes it for "go on".
    Handle<Text> ok_label;

    int level_range = 0;    // the highest unlocked level, as this screen knows it
    int current_level = -1; // the level selected here, -1 for none
};
