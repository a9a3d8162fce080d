/*
 * Keeps two numbers apart: `level_range`, the highest unlocked level, and `current_level`, the one
 * picked on this screen. Start reads the progress from storage, paints the buttons and moves the
 * strip to the right page. LevelSelect changes the pick or offers a video for the next locked
 * level, and VideoComplete raises the range when the ad service reports a finished video.
 * ControlsHandling copies the pick to DataStorage and loads the next scene. Levels count from 0
 * throughout; only the label adds 1.
 */
#include "game/frontend/LevelSelection.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/io/SceneManager.h"
#include "engine/reflect/Binder.h"
#include "engine/services/AdService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/EntryAt.h"
#include "game/Names.h"
#include "game/SceneChecks.h"
#include "game/ads/AdvertisingSystem.h"
#include "game/ads/PluginsInitialization.h"
#include "game/state/DataStorage.h"

#include <algorithm>

#include <fmt/format.h>

namespace {
constexpr int kLevelPlacement = 1; // the rewarded video and interstitial of this screen
constexpr int kLevelsPerPage = 2;
} // namespace

void LevelSelection::Bind(Binder<LevelSelection>& b)
{
    b.Field("levels", &LevelSelection::levels)
        .Field("pressed_sprites", &LevelSelection::pressed_sprites)
        .Field("unpressed_sprites", &LevelSelection::unpressed_sprites)
        .Field("panel", &LevelSelection::panel)
        .Field("positions", &LevelSelection::positions)
        .Field("audio_source", &LevelSelection::audio_source)
        .Field("button_press_clip", &LevelSelection::button_press_clip)
        .Field("ok_label", &LevelSelection::ok_label);
    b.Method("LevelUpdate", &LevelSelection::LevelUpdate)
        .Method("LevelSelect", &LevelSelection::LevelSelect)
        .Method("VideoComplete", &LevelSelection::VideoComplete)
        .Method("ControlsHandling", &LevelSelection::ControlsHandling);
}

void LevelSelection::CheckScene(const LevelSelection& self, SceneProblems& problems)
{
    SceneFields f(self, problems);
    f.Object("panel");
    f.Object("ok_label");
    f.List("pressed_sprites", DataStorage::LevelListSize());
    f.List("unpressed_sprites", DataStorage::LevelListSize());
    f.List("positions", kPageCount);
    f.Objects("audio_source", kMenuSourceCount);
    // Start-up only ever shows markers, so each button's own look has both hidden.
    for (const GameObject* button : f.Objects("levels", DataStorage::LevelListSize())) {
        f.Children("levels", button, kMarkerCount);
        // The limit is the smaller of the two counts, so a button with too few children is not
        // indexed past its end, and a null button skips the loop.
        for (size_t marker = 0; button && marker < std::min<size_t>(kMarkerCount, button->ChildCount());
             ++marker)
            if (button->Child(marker).ActiveSelf())
                f.Fail("levels", fmt::format("{} is shown in the scene; it must start hidden",
                                             button->Child(marker).Path()));
    }
}

void LevelSelection::Awake()
{
    // Requested this early to give the video time to load before the player presses the offered
    // level.
    if (PluginsInitialization::isPluginInitialized)
        AdService::Instance().LoadRewardedVideo(kLevelPlacement);
}

void LevelSelection::OnEnable()
{
    // The callback captures `this`, so it must not outlive the component's enabled time; OnDisable
    // cancels it under the same owner.
    AdService::Instance().OnRewardedVideoCompleted(*this, [this] { VideoComplete(); });
}

void LevelSelection::OnDisable()
{
    AdService::Instance().CancelRewardedVideoCompleted(*this);
}

void LevelSelection::Start()
{
    // With a last level of 9, a stored 42 is read as 9 and a stored -3 as 0. The stored value
    // itself is not rewritten here.
    level_range = std::clamp(DataStorage::Level(), 0, DataStorage::LastLevel());
    current_level = level_range;
    LevelUpdate();
    if (GameObject* strip = panel.Get()) {
        // Integer division gives the page: level 7 is on page 7 / 2 = 3. A page without a position
        // falls back to x = 0.
        const float* x = EntryAt(positions, level_range / kLevelsPerPage);
        strip->Transform().SetLocalPosition({x ? *x : 0.0f, -30, 0});
    }
    if (AudioSource* music = HandleAt(audio_source, kMusicSource))
        music->SetVolume(DataStorage::MusicVolume());
    if (AudioSource* effects = HandleAt(audio_source, kEffectsSource))
        effects->SetVolume(DataStorage::SoundVolume());
    if (Text* label = ok_label.Get())
        label->text = fmt::format("Play level {}", DataStorage::current_level + 1);
    if (PluginsInitialization::isPluginInitialized)
        AdService::Instance().ShowInterstitial(kLevelPlacement);
}

void LevelSelection::Paint(int level, const std::vector<std::shared_ptr<Sprite>>& sprites)
{
    GameObject* button = HandleAt(levels, level);
    Image* image = button ? button->GetComponent<Image>() : nullptr;
    if (const auto* sprite = EntryAt(sprites, level); sprite && image)
        image->sprite = *sprite;
}

// The marker number is the child's index under the button, so the order of the children in the
// scene decides which marker is switched.
void LevelSelection::SetMarker(int level, int marker, bool value)
{
    GameObject* button = HandleAt(levels, level);
    if (GameObject* m = button ? button->ChildOrNull(static_cast<size_t>(marker)) : nullptr)
        m->SetActive(value);
}

void LevelSelection::LevelUpdate()
{
    if (current_level > DataStorage::LastLevel())
        return;
    // Paints from the selection upward only, and never hides a marker: every
    // button's own look is the normal sprite with both markers hidden.
    for (int i = std::max(current_level, 0); i <= DataStorage::LastLevel(); ++i) {
        // With `level_range` 3, button 3 gets the pressed sprite, button 4 the offer marker and
        // the buttons from 5 on the lock.
        if (i == level_range)
            Paint(i, pressed_sprites);
        else if (i == level_range + 1)
            SetMarker(i, kOfferMarker, true);
        else if (i > level_range + 1)
            SetMarker(i, kLockMarker, true);
    }
}

void LevelSelection::Click()
{
    if (AudioSource* effects = HandleAt(audio_source, kEffectsSource))
        effects->PlayOneShot(button_press_clip);
}

void LevelSelection::LevelSelect(int value)
{
    Click();
    // The old button is released before the new one is painted, so pressing the selected level
    // again leaves it pressed.
    if (current_level != -1)
        Paint(current_level, unpressed_sprites);
    if (value >= 0 && value <= level_range) {
        current_level = value;
        Paint(current_level, pressed_sprites);
        AdvertisingSystem::ADShowNative();
    } else if (value == level_range + 1) {
        // The selection is cleared and nothing is unlocked yet: that happens in VideoComplete.
        // Until a level is picked, "Select" does nothing.
        current_level = -1;
        AdvertisingSystem::ADShowAward("unlock");
    } else {
        current_level = -1; // locked, or no level at all
    }
    Log::Debug("Current Level {}", current_level);
}

void LevelSelection::VideoComplete()
{
    // There is no level after the last: an unlock then changes nothing.
    if (level_range >= DataStorage::LastLevel())
        return;
    // Going from 3 to 4 stores 4, takes the offer marker off button 4 and moves it to button 5 in
    // place of the lock. The selection is not changed, so the new level still has to be pressed.
    DataStorage::Level(level_range + 1);
    ++level_range;
    SetMarker(level_range, kOfferMarker, false);
    if (level_range < DataStorage::LastLevel()) {
        SetMarker(level_range + 1, kOfferMarker, true);
        SetMarker(level_range + 1, kLockMarker, false);
    }
}

void LevelSelection::ControlsHandling(const std::string& name)
{
    Click();
    if (name == "Select") {
        if (current_level == -1)
            return;
        AdvertisingSystem::hidebanner();
        // Set before the load is requested, so the choice is in place when the next scene starts.
        DataStorage::current_level = current_level;
        Log::Debug("ControlsHandling {}", current_level);
        SceneManager::LoadScene(SceneManager::ActiveSceneIndex() + 1);
    } else if (name == "Back") {
        SceneManager::LoadScene(SceneManager::ActiveSceneIndex() - 1);
    } else if (name == "Ok") {
        SceneManager::LoadScene(SceneManager::ActiveSceneIndex() + 1);
    }
}
