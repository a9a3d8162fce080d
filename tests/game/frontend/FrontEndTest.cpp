/*
 * Runs the splash, loading, main menu and level selection scenes and checks what the player would
 * see and hear, plus the ads, links and scene changes that presses cause. A test typically opens a
 * scene by name, with an optional lambda that seeds stored preferences or static state, then calls
 * a component's handlers or advances time with Run and Frame. It reads the result back from
 * objects found by path. Effects outside the scene show in shared static state: the ad requests,
 * the host calls, the requested links, the mixer's events and DataStorage. A requested scene
 * change is checked only after a further frame.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/io/Preferences.h"
#include "engine/services/AdService.h"
#include "engine/services/HostActivity.h"
#include "engine/ui/Image.h"
#include "engine/ui/Pager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiRect.h"
#include "game/ads/PluginsInitialization.h"
#include "game/ads/RandomIconsHandling.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LoadingScene.h"
#include "game/frontend/MainMenu.h"
#include "game/state/DataStorage.h"
#include "tests/support/LevelSession.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

// One of the shipped front-end scenes, headless, from a fresh data folder.
struct FrontEnd : LevelSession
{
    using LevelSession::LevelSession;

    // An image without a sprite gives an empty name, so the comparison in the test fails with a
    // readable message instead of dereferencing null.
    std::string SpriteOf(const std::string& path)
    {
        const Image& image = Get<Image>(path);
        return image.sprite ? image.sprite->Name() : "";
    }
    // Counts log lines, not occurrences: each find adds 0 or 1, so a line holding the text twice
    // still counts once. The count covers the whole log so far, not just what the last step wrote.
    size_t LinesWith(const std::string& text) const
    {
        size_t n = 0;
        for (const std::string& line : Lines())
            n += line.find(text) != std::string::npos;
        return n;
    }
    // Without a placement, requests of this kind count whatever their placement is; with one, only
    // the exact matches do.
    size_t AdRequests(const std::string& what, std::optional<int> placement = std::nullopt) const
    {
        size_t n = 0;
        for (const AdService::Request& r : AdService::Instance().Requests())
            n += r.what == what && (!placement || r.placement == placement);
        return n;
    }
    // Makes the menu treat the ad service as ready. The flag is a static of PluginsInitialization,
    // so no component has to be looked up.
    void SetFlag() { PluginsInitialization::isPluginInitialized = true; }
    // The plays of `clip` so far, by their volume.
    std::vector<float> Plays(const std::string& clip) const
    {
        std::vector<float> volumes;
        // The cast is to a reference, so a mixer of another kind throws std::bad_cast here rather
        // than passing for a clip that was not played.
        for (const RecordingMixer::Event& e : dynamic_cast<RecordingMixer&>(Mixer::Current()).Events())
            if (e.what == "play" && e.clip == clip)
                volumes.push_back(e.settings.volume);
        return volumes;
    }
};

// Parent of the level buttons and also the object that carries the Pager, so its local x position
// tells which page is showing.
constexpr const char* kLevels = "/Canvas/Levels";

// Levels count from 0 here, so LevelButton(3) is "/Canvas/Levels/Level3", while the labels shown
// to the player count from 1.
std::string LevelButton(int level)
{
    return std::string(kLevels) + "/Level" + std::to_string(level);
}

} // namespace

TEST(Splash, MovesToTheMenuAfterTwelveSecondsOfGameTimeNeverEarlier)
{
    FrontEnd f("Splash");
    f.Run(5);
    Time::SetTimeScale(0); // game time stands still, and so does the splash
    f.Run(20);
    EXPECT_EQ(f.Scene().Name(), "Splash");
    Time::SetTimeScale(1);
    // 5 + 6.9 = 11.9 seconds of game time, just short of twelve; the 0.2 that follow make 12.1.
    // Had the 20 seconds at time scale 0 counted, the scene would have changed well before this.
    f.Run(6.9f);
    EXPECT_EQ(f.Scene().Name(), "Splash");
    f.Run(0.2f);
    EXPECT_EQ(f.Scene().Name(), "Sample");
}

TEST(LoadingScene, ShowsTheWholePercentCutNeverRounded)
{
    struct Case
    {
        float progress;
        int percent;
    };
    // The values just under a whole percent tell cutting from rounding: 0.0999 is 9.99 percent and
    // must show 9, not 10. The 0.9f case guards the other side: the nearest float lies slightly
    // below 0.9, and multiplying it by 100 in double precision before the cut would give 89.
    for (const Case c :
         {Case{0, 0}, Case{0.0999f, 9}, Case{0.899f, 89}, Case{0.9f, 90}, Case{0.999f, 99}, Case{1, 100}}) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(LoadingScene::Percent(c.progress), c.percent);
    }
}

TEST(LoadingScene, CountsUpToAHundredAndStartsTheChosenLevel)
{
    FrontEnd f("Splash");
    // Set before the loading scene opens, because that scene starts whichever level this static
    // names; the log line checked at the end shows that 6 arrived.
    DataStorage::current_level = 6;
    SceneManager::LoadScene("Loading");
    f.Frame();
    std::vector<int> shown;
    // The cap of 600 frames turns a load that hangs into a failed assertion below instead of an
    // endless test.
    for (int i = 0; i < 600 && f.Scene().Name() == "Loading"; ++i) {
        f.Frame();
        // Asked again after the frame, because that frame may have replaced the scene, and the
        // progress text would be gone with it. stoi reads the leading digits, so anything written
        // after the number does no harm.
        if (f.Scene().Name() == "Loading")
            shown.push_back(std::stoi(f.Get<Text>("/Canvas/Window/Progress").text));
    }
    ASSERT_EQ(f.Scene().Name(), "Level");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 100) << "the last frame of the loading screen shows the load complete";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(f.AdRequests("interstitial"), 0u) << "the loading screen shows no interstitial";
    // The level gets one more frame before its log line is counted; exactly one line means it
    // started once.
    f.Frame();
    EXPECT_EQ(f.LinesWith("Game Manager 6"), 1u);
}

TEST(LoadingScene, RotatesThePromotionIconsWhileTheLevelLoads)
{
    FrontEnd f("Loading");
    // Checked first, so that a scene which has already moved on is not mistaken for icons that
    // stand still.
    ASSERT_EQ(f.Scene().Name(), "Loading");
    EXPECT_TRUE(f.Get<RandomIconsHandling>("/Canvas/Window/Icons").Updating());
}

TEST(MainMenu, MakesTheSettingsOnceARunAndShowsTheStoredVolumesAndScheme)
{
    // The values must be in the store before the scene starts, since the sliders, audio sources
    // and scheme buttons are expected to show them without further input.
    FrontEnd f("Sample", [] {
        Preferences::SetFloat("Music", 0.3f);
        Preferences::SetFloat("Sound", 0.8f);
        Preferences::SetInt("SteeringInput", 2);
    });
    // The log gets one such line when the settings object is made. The same count after the round
    // trip through level selection shows that coming back to the menu made no second one.
    EXPECT_EQ(f.LinesWith("instantiate "), 1u);
    ASSERT_TRUE(DataStorage::instance);
    const std::string popup = "/Canvas/Dialogues/SettingsPopup/Window/";
    EXPECT_FLOAT_EQ(f.Get<Slider>(popup + "MusicSlider").Value(), 0.3f);
    EXPECT_FLOAT_EQ(f.Get<Slider>(popup + "SoundSlider").Value(), 0.8f);
    EXPECT_FLOAT_EQ(f.Get<AudioSource>("/Menu/Music").volume, 0.3f);
    EXPECT_FLOAT_EQ(f.Get<AudioSource>("/Menu/Effects").volume, 0.8f);
    // Only the button whose number equals the stored scheme, here 2, carries the pressed sprite.
    EXPECT_EQ(f.SpriteOf(popup + "0"), "scheme_buttons_normal");
    EXPECT_EQ(f.SpriteOf(popup + "1"), "scheme_tilt_normal");
    EXPECT_EQ(f.SpriteOf(popup + "2"), "scheme_wheel_pressed");

    f.Enter("LevelSelection");
    f.Enter("Sample");
    EXPECT_EQ(f.LinesWith("instantiate "), 1u) << "the settings object came along";

    // Setting the slider, not the store, checks the whole chain: the change must reach both the
    // saved volume and the source that is playing. The slider is looked up anew because the menu
    // scene was entered again.
    f.Get<Slider>(popup + "MusicSlider").SetValue(0.25f);
    EXPECT_FLOAT_EQ(DataStorage::MusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(f.Get<AudioSource>("/Menu/Music").volume, 0.25f);
}

TEST(MainMenu, TheHelpSpeaksOfTheControlsOfWhatThePlayerPressedLast)
{
    FrontEnd f("Sample");
    f.Get<MainMenu>("/Menu").ControlsHandling("Help");
    f.Frame();
    // The reference is kept through the loop, so the text has to change in place while the popup
    // stays open.
    const Text& how_to = f.Get<Text>("/Canvas/Dialogues/SettingsPopup/Window/HowTo");
    EXPECT_NE(how_to.text.find("green pedal"), std::string::npos) << "the screen, to begin with";
    struct Case
    {
        std::function<void()> press;
        const char* says;
    };
    // The order matters: the last case goes back to the pointer after the keys and the pad. The
    // opening text already speaks of the green pedal, so only a return from another device proves
    // that touching switches it back.
    for (const Case& c : {Case{[] { Input::Use(InputKind::Keys); }, "Up or W drives"},
                          Case{[] { Input::Use(InputKind::Pad); }, "right trigger drives"},
                          Case{[] {
                                   // The comma joins the two calls into one statement: a full
                                   // press and release of pointer 1 at the same spot.
                                   UiPointer::Down({5, 5}, 1), UiPointer::Up({5, 5}, 1);
                               },
                               "green pedal"}}) {
        SCOPED_TRACE(c.says);
        c.press();
        f.Frame();
        EXPECT_NE(how_to.text.find(c.says), std::string::npos) << how_to.text;
    }
}

TEST(MainMenu, EveryButtonAsksForTheTableAdFirstThenDoesItsOwnThing)
{
    FrontEnd f("Sample", [] { Preferences::SetInt("SteeringInput", 7); });
    EXPECT_EQ(f.SpriteOf("/Canvas/Dialogues/SettingsPopup/Window/0"), "scheme_buttons_normal")
        << "a stored scheme outside 0..2 marks none";
    MainMenu& menu = f.Get<MainMenu>("/Menu");
    auto popup = [&](const char* name) {
        return f.At(std::string("/Canvas/Dialogues/") + name).ActiveSelf();
    };
    // Held by reference, so calls made later appear in it and back() is the latest one.
    const auto& host = HostActivity::Calls();

    menu.ControlsHandling("Exit");
    EXPECT_TRUE(popup("ExitPopup"));
    EXPECT_TRUE(f.Get<RandomIconsHandling>("/Canvas/Dialogues/ExitPopup/Window/Icons").Updating());
    EXPECT_EQ(f.AdRequests("interstitial", 5), 0u) << "not before the ad service is ready";
    // Help opens the same popup as Setting. The exit popup is still open at this point, so the
    // Cancel that follows must close both.
    menu.ControlsHandling("Help");
    EXPECT_TRUE(popup("SettingsPopup"));
    menu.ControlsHandling("Cancel");
    EXPECT_FALSE(popup("ExitPopup"));
    EXPECT_FALSE(popup("SettingsPopup"));
    EXPECT_FALSE(f.Get<RandomIconsHandling>("/Canvas/Dialogues/ExitPopup/Window/Icons").Updating());
    menu.ControlsHandling("Setting");
    EXPECT_TRUE(popup("SettingsPopup"));
    menu.ControlsHandling("1");
    EXPECT_EQ(DataStorage::SteeringSelection(), 1);
    EXPECT_EQ(f.SpriteOf("/Canvas/Dialogues/SettingsPopup/Window/1"), "scheme_tilt_pressed");
    // The same Exit press made no interstitial request before the flag was set; now it must make
    // exactly one, at placement 5.
    f.SetFlag();
    menu.ControlsHandling("Exit");
    EXPECT_EQ(f.AdRequests("interstitial", 5), 1u);
    menu.ControlsHandling("RateUs");
    // A name that matches no action still counts as a press: it adds to the table ads below but
    // must add nothing to the links.
    menu.ControlsHandling("Nothing");
    menu.ControlsHandling("Moreapp");
    EXPECT_EQ(Device::RequestedLinks(), (std::vector<std::string>{AdService::Instance().rate_us_link,
                                                                  AdService::Instance().more_games_link}));
    // Called directly rather than through ControlsHandling, so these two report their own host
    // calls and are not among the nine presses.
    menu.Exit();
    menu.MoreGame();
    // The nine are Exit, Help, Cancel, Setting, 1, Exit again, RateUs, Nothing and Moreapp; Quit
    // comes only after this count.
    EXPECT_EQ(std::count(host.begin(), host.end(), "ADShowTable"), 9) << "one for each of the nine presses";
    EXPECT_EQ(host.end()[-2], "ADShowQuit");
    EXPECT_EQ(host.back(), "ADShowMoreExciting");
    EXPECT_FALSE(Device::QuitRequested());
    menu.ControlsHandling("Quit");
    EXPECT_TRUE(Device::QuitRequested());
}

TEST(LevelSelection, ShowsTheStoredProgressAndItsPageForEveryStoredValue)
{
    struct Case
    {
        std::optional<int> stored;
        int selected; // also the highest unlocked level
        int page;
    };
    // A tampered or old store reads as the nearest level in 0..9.
    for (const Case c : {Case{std::nullopt, 0, 0}, Case{3, 3, 1}, Case{8, 8, 4}, Case{9, 9, 4},
                         Case{57, 9, 4}, Case{-4, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "stored " << (c.stored ? std::to_string(*c.stored) : "nothing"));
        FrontEnd f("LevelSelection", [&] {
            if (c.stored)
                Preferences::SetInt("Level", *c.stored);
        });
        const LevelSelection& selection = f.Get<LevelSelection>("/LevelSelection");
        EXPECT_EQ(selection.CurrentLevel(), c.selected);
        for (int level = 0; level < 10; ++level) {
            SCOPED_TRACE(testing::Message() << "level " << level);
            GameObject& button = f.At(LevelButton(level));
            EXPECT_EQ(f.SpriteOf(LevelButton(level)),
                      level == c.selected ? "level_selected" : "level_normal");
            // With 3 stored, levels 0 to 3 show neither mark, 4 carries the offer and 5 to 9 the
            // lock. With 9 stored no level is left for either.
            EXPECT_EQ(button.Child(0).ActiveSelf(), level == c.selected + 1) << "the unlock offer";
            EXPECT_EQ(button.Child(1).ActiveSelf(), level > c.selected + 1) << "the lock";
        }
        // Pages lie 1400 apart and the row slides left, so page 4 puts it at x = -5600.
        EXPECT_FLOAT_EQ(f.At(kLevels).Transform().LocalPosition().x, -1400.0f * static_cast<float>(c.page));
        EXPECT_FLOAT_EQ(f.At(kLevels).Transform().LocalPosition().y, -30);
    }
}

TEST(LevelSelection, TapsSelectUnlockedLevelsOfferTheNextAndIgnoreLockedOnes)
{
    FrontEnd f("LevelSelection", [] { Preferences::SetInt("Level", 3); });
    LevelSelection& selection = f.Get<LevelSelection>("/LevelSelection");
    const auto& host = HostActivity::Calls();
    struct Tap
    {
        int level;
        // -1 stands for no selection, which leaves every button with the normal sprite.
        int selected;
        const char* host_call; // nullptr: none
    };
    // With 3 stored, level 1 is unlocked, 4 is the one on offer and 6 is locked. The repeated tap
    // on 1 shows that choosing the selected level again asks for the native ad again, and the last
    // tap that a selection can be made after it was lost.
    for (const Tap t : {Tap{1, 1, "ADShowNative"}, Tap{1, 1, "ADShowNative"},
                        Tap{4, -1, "ADShowAward(unlock)"}, Tap{6, -1, nullptr}, Tap{3, 3, "ADShowNative"}}) {
        SCOPED_TRACE(testing::Message() << "tap on level " << t.level);
        const size_t calls = host.size();
        selection.LevelSelect(t.level);
        EXPECT_EQ(selection.CurrentLevel(), t.selected);
        // Only presence is asked for, because the log keeps the lines of earlier taps: after the
        // second tap on level 1 its line may be there twice.
        EXPECT_EQ(f.LinesWith("Current Level " + std::to_string(t.selected)) > 0, true);
        for (int level = 0; level < 10; ++level)
            EXPECT_EQ(f.SpriteOf(LevelButton(level)),
                      level == t.selected ? "level_selected" : "level_normal");
        if (t.host_call) {
            // Must hold before back() is read: without a new call, back() would be the previous
            // tap's, and two taps in a row expect the same name.
            ASSERT_EQ(host.size(), calls + 1);
            EXPECT_EQ(host.back(), t.host_call);
        } else {
            EXPECT_EQ(host.size(), calls);
        }
    }
    selection.LevelSelect(6);
    selection.ControlsHandling("Select");
    // A scene load wrongly asked for by Select would take effect in this frame, so the name is
    // checked after it.
    f.Frame();
    EXPECT_EQ(f.Scene().Name(), "LevelSelection") << "nothing selected: only the click";
    selection.LevelSelect(2);
    selection.ControlsHandling("Select");
    // The level number and the hidden banner are in place as soon as the press returns; only the
    // scene change waits for the next frame.
    EXPECT_EQ(DataStorage::current_level, 2);
    EXPECT_EQ(host.back(), "hidebanner");
    f.Frame();
    EXPECT_EQ(f.Scene().Name(), "Objective");
}

TEST(LevelSelection, AWatchedVideoUnlocksTheNextLevelAndNeverPastTheLast)
{
    struct Case
    {
        int stored;
        int stored_after;
        int selected;
    };
    // A stored level below 0 (a damaged or hand-edited store) counts as level 1 unlocked.
    for (const Case c : {Case{3, 4, 3}, Case{7, 8, 7}, Case{8, 9, 8}, Case{9, 9, 9}, Case{-3, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "highest unlocked " << c.stored);
        FrontEnd f("LevelSelection", [&] { Preferences::SetInt("Level", c.stored); });
        LevelSelection& selection = f.Get<LevelSelection>("/LevelSelection");
        AdService::Instance().PlayAwardVideo(); // the host's reward for "unlock"
        // The extra 0.1 seconds carry the run past the end of the video, when the reward is due.
        f.Run(AdService::kVideoSeconds + 0.1f);
        EXPECT_EQ(DataStorage::Level(), c.stored_after);
        // The component's own range must follow the store at once, since the scene is not loaded
        // again before the buttons are checked.
        EXPECT_EQ(selection.LevelRange(), c.stored_after);
        EXPECT_EQ(selection.CurrentLevel(), c.selected) << "the selection stands";
        for (int level = 0; level < 10; ++level) {
            SCOPED_TRACE(testing::Message() << "level " << level);
            GameObject& button = f.At(LevelButton(level));
            EXPECT_EQ(button.Child(0).ActiveSelf(), level == c.stored_after + 1);
            EXPECT_EQ(button.Child(1).ActiveSelf(), level > c.stored_after + 1);
        }
    }
}

TEST(LevelSelection, HearsTheVideoOnlyWhileEnabled)
{
    FrontEnd f("LevelSelection", [] { Preferences::SetInt("Level", 3); });
    LevelSelection& selection = f.Get<LevelSelection>("/LevelSelection");
    // With the component disabled, the video still runs to its end but the stored level must stay
    // at 3.
    selection.SetEnabled(false);
    AdService::Instance().PlayAwardVideo();
    f.Run(AdService::kVideoSeconds + 0.1f);
    EXPECT_EQ(DataStorage::Level(), 3);
    selection.SetEnabled(true);
    AdService::Instance().PlayAwardVideo();
    f.Run(AdService::kVideoSeconds + 0.1f);
    // 4 and not 5: the video that ended while the component was disabled is not made up for later.
    EXPECT_EQ(DataStorage::Level(), 4);
}

TEST(LevelSelection, PageArrowsShowEveryPageAndHideAtTheEnds)
{
    FrontEnd f("LevelSelection");
    auto arrows = [&] {
        return std::pair(f.At("/Canvas/PagePrevious").ActiveSelf(), f.At("/Canvas/PageNext").ActiveSelf());
    };
    // Nothing is stored, so the scene opens on its first page, where only the next arrow shows.
    EXPECT_EQ(arrows(), std::pair(false, true));
    for (int page = 1; page < 5; ++page) {
        f.Get<Pager>(kLevels).Next();
        // Gives the slide time to finish, so the position read below is the page's resting place.
        f.Run(0.5f);
        EXPECT_FLOAT_EQ(f.At(kLevels).Transform().LocalPosition().x, -1400.0f * static_cast<float>(page));
    }
    EXPECT_EQ(arrows(), std::pair(true, false));
    // Goes to the pager directly, since the arrow is hidden by now: the pager itself must refuse
    // to pass page 4.
    f.Get<Pager>(kLevels).Next();
    f.Run(0.5f);
    EXPECT_FLOAT_EQ(f.At(kLevels).Transform().LocalPosition().x, -5600.0f) << "no page after the last";
    f.Get<Pager>(kLevels).Previous();
    f.Run(0.5f);
    // One page back from the last is page 3, 3 * -1400 = -4200, with neighbours on both sides, so
    // both arrows show.
    EXPECT_FLOAT_EQ(f.At(kLevels).Transform().LocalPosition().x, -4200.0f);
    EXPECT_EQ(arrows(), std::pair(true, true));
}

TEST(LevelSelection, OkSaysWhichLevelItPlaysAndStandsApartFromTheCards)
{
    struct Case
    {
        int playing; // DataStorage::current_level: 0 at start-up, else the level played last
        const char* label;
        glm::vec2 screen;
    };
    // The label is the playing level plus one: 0 reads as "Play level 1" and 5 as "Play level 6".
    // The third case repeats the first on a portrait screen, where the layout has less width to
    // keep the buttons apart.
    for (const Case c : {Case{0, "Play level 1", {1280, 720}}, Case{5, "Play level 6", {1280, 720}},
                         Case{0, "Play level 1", {720, 1280}}}) {
        SCOPED_TRACE(testing::Message()
                     << "playing " << c.playing << " on " << c.screen.x << "x" << c.screen.y);
        // The stored level is 3 while the playing level is 0 or 5, so a button that mixed up the
        // two would show the wrong label or start the wrong level. The screen size is set here so
        // that the scene is laid out for it from the start.
        FrontEnd f("LevelSelection", [&] {
            Preferences::SetInt("Level", 3);
            DataStorage::current_level = c.playing;
            Screen::SetSize(c.screen);
        });
        f.Frame();
        EXPECT_EQ(f.Get<Text>("/Canvas/Ok/Label").text, c.label);
        EXPECT_EQ(f.Get<Text>("/Canvas/Select/Label").text, "Play");

        const Rect ok = UiRect::Of(f.At("/Canvas/Ok"));
        const Rect select = UiRect::Of(f.At("/Canvas/Select"));
        // Stored level 3 opens page 1, so the cards on screen are those of levels 2 and 3.
        const Rect left = UiRect::Of(f.At(LevelButton(2))), right = UiRect::Of(f.At(LevelButton(3)));
        // y grows downwards here, so a rectangle is beneath a card when its top is at or below the
        // card's bottom and their x ranges overlap. Edges that merely touch in x do not count.
        const auto beneath = [](const Rect& r, const Rect& card) {
            return r.min.y >= card.Max().y && r.min.x < card.Max().x && card.min.x < r.Max().x;
        };
        EXPECT_FALSE(beneath(ok, left) || beneath(ok, right))
            << "under a card it reads as that card's button";
        EXPECT_TRUE(beneath(select, left) && beneath(select, right))
            << "the selected level's, under the pair";
        EXPECT_NEAR(select.Centre().x, (left.Centre().x + right.Centre().x) / 2, 1);
        for (const char* other : {"/Canvas/Title", "/Canvas/Back", "/Canvas/PageNext", "/Canvas/Select"}) {
            const Rect r = UiRect::Of(f.At(other));
            // Two rectangles overlap when each starts before the other ends, on both axes. One gap
            // on either axis is enough to keep them apart.
            EXPECT_FALSE(ok.min.x < r.Max().x && r.min.x < ok.Max().x && ok.min.y < r.Max().y &&
                         r.min.y < ok.Max().y)
                << "Ok overlaps " << other;
        }
        const Rect title = UiRect::Of(f.At("/Canvas/Title")), home = UiRect::Of(f.At("/Canvas/Back"));
        EXPECT_FALSE(title.min.x < home.Max().x && home.min.x < title.Max().x && title.min.y < home.Max().y &&
                     home.min.y < title.Max().y)
            << "Home covers the title";

        f.Get<LevelSelection>("/LevelSelection").ControlsHandling("Ok");
        f.Frame();
        EXPECT_EQ(f.Scene().Name(), "Objective");
        EXPECT_EQ(DataStorage::current_level, c.playing) << "Ok plays what it says, not the selection";
    }
}

TEST(MainMenu, RateUsOpensTheRatingPageOrThanksThePlayerWhenThereIsNone)
{
    struct Case
    {
        const char* what;
        // An absent value and an empty string differ: the first leaves the service's link as it
        // is, the second replaces it with an empty one, which stands for having no rating page.
        std::optional<std::string> link; // none: the service's own
        bool thanked;
    };
    const std::string thanks = "/Canvas/Dialogues/SettingsPopup/Window/RatingThanks";
    for (const Case& c : {Case{"a rating page", std::nullopt, false}, Case{"no rating page", "", true}}) {
        SCOPED_TRACE(c.what);
        FrontEnd f("Sample");
        AdService& ads = AdService::Instance();
        if (c.link)
            ads.rate_us_link = *c.link;
        f.Get<MainMenu>("/Menu").ControlsHandling("Setting");
        f.Get<MainMenu>("/Menu").ControlsHandling("RateUs");
        EXPECT_EQ(DataStorage::Rating(), 1) << "the level's rating popup is not offered again";
        // Without a page the list must be empty; an empty link passed on to the device would show
        // up here as one entry.
        EXPECT_EQ(Device::RequestedLinks(),
                  c.thanked ? std::vector<std::string>{} : std::vector<std::string>{ads.rate_us_link});
        EXPECT_EQ(f.Active(thanks), c.thanked);
        f.Run(MainMenu::kRatingThanksSeconds + 0.1f);
        EXPECT_FALSE(f.Active(thanks)) << "a short note";
    }
}

TEST(MainMenu, TurnsThePlayButtonAndItsRingMinusTwentyDegreesASecond)
{
    FrontEnd f("Sample");
    const std::vector<std::string> turned = {"/Canvas/Play", "/Canvas/PlayBtnRing"};
    std::vector<glm::quat> before;
    for (const std::string& path : turned)
        before.push_back(f.At(path).Transform().LocalRotation());
    f.Run(1.5f);
    for (size_t i = 0; i < turned.size(); ++i) {
        SCOPED_TRACE(turned[i]);
        // The rotation that leads from the old orientation to the new one, so the angle each
        // object started at drops out.
        const glm::quat turn = f.At(turned[i]).Transform().LocalRotation() * glm::inverse(before[i]);
        // 1.5 seconds at 20 degrees a second make 30. The angle comes out positive, so the
        // direction shows only in the axis, which must point along negative z. Half a degree of
        // tolerance covers 0.025 seconds of timing.
        EXPECT_NEAR(glm::degrees(glm::angle(turn)), 30, 0.5f);
        EXPECT_NEAR(glm::axis(turn).z, -1, 1e-3f) << "about its own z axis";
    }
}

TEST(MainMenu, EveryPressClicksOnceOnTheEffectsSource)
{
    FrontEnd f("Sample", [] {
        Preferences::SetFloat("Music", 0.3f);
        Preferences::SetFloat("Sound", 0.8f);
    });
    MainMenu& menu = f.Get<MainMenu>("/Menu");
    size_t clicks = 0;
    // These cover a popup, a link, a name without an action and a steering scheme; the click must
    // not depend on what the press does.
    for (const char* name : {"Help", "RateUs", "Nothing", "2"}) {
        SCOPED_TRACE(name);
        menu.ControlsHandling(name);
        const std::vector<float> plays = f.Plays("click");
        // Demands exactly one new play for each press, and stops the test before back() could be
        // called on an empty list.
        ASSERT_EQ(plays.size(), ++clicks);
        EXPECT_FLOAT_EQ(plays.back(), 0.8f) << "at the sound volume, not the music's";
    }
}

TEST(LevelSelection, ItsMusicAndEffectsPlayAtTheStoredVolumes)
{
    FrontEnd f("LevelSelection", [] {
        Preferences::SetFloat("Music", 0.3f);
        Preferences::SetFloat("Sound", 0.8f);
    });
    EXPECT_FLOAT_EQ(f.Get<AudioSource>("/LevelSelection/Music").volume, 0.3f);
    EXPECT_FLOAT_EQ(f.Get<AudioSource>("/LevelSelection/Effects").volume, 0.8f);
    f.Get<LevelSelection>("/LevelSelection").LevelSelect(0);
    // Comparing the whole list checks two things at once: a single click was played, and at the
    // sound volume of 0.8 rather than the music's 0.3.
    EXPECT_EQ(f.Plays("click"), std::vector<float>{0.8f});
}
