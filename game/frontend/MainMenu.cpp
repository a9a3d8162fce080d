/*
 * Drives the menu by button names: the scene's buttons call ControlsHandling with a string, which
 * opens popups, changes scene, stores the steering scheme or quits. Start makes sure a DataStorage
 * instance exists, then copies the stored volumes and steering scheme to the sliders, audio
 * sources and buttons. After that the flow reverses, and the sliders write to DataStorage, from
 * which the audio sources are set. Interstitials are requested only once the ad plugins are
 * initialized.
 */
#include "game/frontend/MainMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/io/AssetRegistry.h"
#include "engine/io/SceneManager.h"
#include "engine/reflect/Binder.h"
#include "engine/services/AdService.h"
#include "engine/ui/Slider.h"
#include "game/ChoiceButtons.h"
#include "game/Names.h"
#include "game/SceneChecks.h"
#include "game/ads/AdvertisingSystem.h"
#include "game/ads/PluginsInitialization.h"
#include "game/ads/RandomIconsHandling.h"
#include "game/state/DataStorage.h"

namespace {
constexpr int kMenuInterstitial = 0;
constexpr int kExitInterstitial = 5;
constexpr int kRated = 1; // "Rate_Us": the player chose to rate the game
} // namespace

void MainMenu::Bind(Binder<MainMenu>& b)
{
    b.Field("random_icons", &MainMenu::random_icons)
        .Field("data_storage", &MainMenu::data_storage)
        .Field("dialogues", &MainMenu::dialogues)
        .Field("audio_source", &MainMenu::audio_source)
        .Field("button_press_clip", &MainMenu::button_press_clip)
        .Field("music_slider", &MainMenu::music_slider)
        .Field("sound_slider", &MainMenu::sound_slider)
        .Field("setting_btns", &MainMenu::setting_btns)
        .Field("setting_btn_pressed", &MainMenu::setting_btn_pressed)
        .Field("setting_btn_unpressed", &MainMenu::setting_btn_unpressed)
        .Field("PlayBtn", &MainMenu::PlayBtn)
        .Field("PlayBtnRing", &MainMenu::PlayBtnRing)
        .Field("rating_thanks", &MainMenu::rating_thanks);
    b.Method("ControlsHandling", &MainMenu::ControlsHandling)
        .Method("MusicVolume", &MainMenu::MusicVolume)
        .Method("SoundVolume", &MainMenu::SoundVolume)
        .Method("Exit", &MainMenu::Exit)
        .Method("MoreGame", &MainMenu::MoreGame)
        .Method("HideRatingThanks", &MainMenu::HideRatingThanks);
}

void MainMenu::CheckScene(const MainMenu& self, SceneProblems& problems)
{
    SceneFields f(self, problems);
    for (const char* field :
         {"random_icons", "music_slider", "sound_slider", "PlayBtn", "PlayBtnRing", "rating_thanks"})
        f.Object(field);
    // This field holds an asset and not a scene object, so its value is tested by type instead of
    // through f.Object.
    if (!std::holds_alternative<std::shared_ptr<Asset>>(f.Value("data_storage").value))
        f.Fail("data_storage", "is not set");
    f.Objects("dialogues", kPopupCount);
    f.Objects("audio_source", kMenuSourceCount);
    f.Objects("setting_btns", kSteeringSchemeCount);
    f.List("setting_btn_pressed", kSteeringSchemeCount);
    f.List("setting_btn_unpressed", kSteeringSchemeCount);
}

void MainMenu::Start()
{
    // An instance that already exists is kept, so a second one is not created on top of it.
    if (!DataStorage::instance && data_storage) {
        Log::Debug("instantiate ");
        Instantiate(data_storage->Root()); // its Awake runs here, before the volumes are read
    }
    // MusicVolume and SoundVolume save whatever the sliders hold, so the sliders have to start
    // from the stored values and not from those in the scene.
    if (Slider* slider = music_slider.Get())
        slider->SetValue(DataStorage::MusicVolume());
    if (Slider* slider = sound_slider.Get())
        slider->SetValue(DataStorage::SoundVolume());
    if (AudioSource* music = HandleAt(audio_source, kMusicSource))
        music->SetVolume(DataStorage::MusicVolume());
    if (AudioSource* effects = HandleAt(audio_source, kEffectsSource))
        effects->SetVolume(DataStorage::SoundVolume());
    ControlsSwitching(DataStorage::SteeringSelection());
    if (PluginsInitialization::isPluginInitialized)
        AdService::Instance().ShowInterstitial(kMenuInterstitial);
}

void MainMenu::Update()
{
    // Scaled by the frame time, so the speed does not depend on the frame rate: a frame of 0.02 s
    // turns both objects by a fiftieth of kTurnDegreesPerSecond.
    const float degrees = kTurnDegreesPerSecond * Time::DeltaTime();
    for (const Handle<GameObject>& turned : {PlayBtn, PlayBtnRing})
        if (GameObject* o = turned.Get())
            o->Transform().Rotate({0, 0, degrees});
}

// An index without a popup is ignored, so callers need not check the scene's list.
void MainMenu::SetPopup(int index, bool value)
{
    if (GameObject* popup = HandleAt(dialogues, index))
        popup->SetActive(value);
}

// The ad call and the click sound come before the name is looked at, so they happen for every
// press, even one whose name matches no branch.
void MainMenu::ControlsHandling(const std::string& name)
{
    AdvertisingSystem::ADShowTable();
    if (AudioSource* effects = HandleAt(audio_source, kEffectsSource))
        effects->PlayOneShot(button_press_clip);

    // "Exit" only opens the confirmation popup and starts its icons; the game is left by "Quit".
    if (name == "Exit") {
        SetPopup(kExitPopup, true);
        if (RandomIconsHandling* icons = random_icons.Get())
            icons->StartUpdateIcon();
        if (PluginsInitialization::isPluginInitialized)
            AdService::Instance().ShowInterstitial(kExitInterstitial);
    } else if (name == "Quit") {
        Device::Quit();
    } else if (name == "Cancel") {
        // Closes every popup in the list, so it need not know which one is open. The icons that
        // "Exit" started are stopped as well.
        for (size_t i = 0; i < dialogues.size(); ++i)
            SetPopup(static_cast<int>(i), false);
        if (RandomIconsHandling* icons = random_icons.Get())
            icons->StopUpdateIcon();
    } else if (name == "Moreapp") {
        AdService::Instance().MoreGames();
    } else if (name == "RateUs") {
        RateUs();
    } else if (name == "Play") {
        SceneManager::LoadScene(SceneManager::ActiveSceneIndex() + 1);
    } else if (name == "Help" || name == "Setting") {
        SetPopup(kSettingsPopup, true);
    } else if (name == "0" || name == "1" || name == "2") {
        // The test above admits only one-digit names, so the first character is the whole number:
        // '2' - '0' = 2.
        const int scheme = name[0] - '0';
        DataStorage::SteeringSelection(scheme);
        ControlsSwitching(scheme);
    }
}

void MainMenu::RateUs()
{
    // Stored before the page is requested, so the player counts as having rated whether or not a
    // page opens.
    DataStorage::Rating(kRated);
    if (AdService::Instance().RateUs())
        return;
    // No page came up: the player still hears back.
    if (GameObject* note = rating_thanks.Get()) {
        note->SetActive(true);
        // The method is given by the name registered in Bind, so a rename has to change both
        // places.
        Invoke("HideRatingThanks", kRatingThanksSeconds);
    }
}

void MainMenu::HideRatingThanks()
{
    if (GameObject* note = rating_thanks.Get())
        note->SetActive(false);
}

// Only updates the look of the buttons. Saving is up to the caller: Start passes the value already
// stored, and ControlsHandling stores the new one first.
void MainMenu::ControlsSwitching(int value)
{
    ShowChoice(setting_btns, setting_btn_pressed, setting_btn_unpressed, value);
}

void MainMenu::MusicVolume()
{
    if (Slider* slider = music_slider.Get())
        DataStorage::MusicVolume(slider->Value());
    // The volume is read back from DataStorage and not from the slider, so what is heard is what
    // was stored, and a missing slider leaves the stored volume in force.
    if (AudioSource* music = HandleAt(audio_source, kMusicSource))
        music->SetVolume(DataStorage::MusicVolume());
}

void MainMenu::SoundVolume()
{
    if (Slider* slider = sound_slider.Get())
        DataStorage::SoundVolume(slider->Value());
    if (AudioSource* effects = HandleAt(audio_source, kEffectsSource))
        effects->SetVolume(DataStorage::SoundVolume());
}

// Separate from the "Exit" and "Quit" names in ControlsHandling: this neither opens the popup nor
// ends the game itself, but only passes the request to the ad system.
void MainMenu::Exit()
{
    AdvertisingSystem::ADShowQuit();
}

void MainMenu::MoreGame()
{
    AdvertisingSystem::ADShowMoreExciting();
}
