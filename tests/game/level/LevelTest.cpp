/*
 * Runs a loaded level and checks what the player would see and what gets stored. Most tests build
 * a session for a level index, sometimes with a callback that stores preferences before the level
 * starts. They then press buttons by name through ControlsHandling or end the level with GameEnd,
 * and move time on with Frame or Run. Results are read from labels, from the active state of
 * panels, and from state shared by the whole process: Preferences, DataStorage, the time scale and
 * the screen size. Because that state outlives a scene, the order of storing, loading and stepping
 * matters in these tests.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/io/Preferences.h"
#include "engine/io/SceneManager.h"
#include "engine/services/AdService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/Names.h"
#include "game/ads/PluginsInitialization.h"
#include "game/ads/RandomIconsHandling.h"
#include "game/level/GameManager.h"
#include "game/level/TimeSystem.h"
#include "game/state/DataStorage.h"
#include "game/world/VehicleControl.h"
#include "tests/support/LevelSession.h"

#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

constexpr const char* kEvents = "/EventHandling";
constexpr const char* kDialogues = "/Canvas/Dialogues";
constexpr const char* kTimer = "/Canvas/TimerBox/Timer";

// Shortcuts over LevelSession for the two components on the events object and for the dialogues.
// Panel looks a dialogue up by its position under Dialogues, so GameManager's panel constants have
// to follow the order of those children in the scene. The index is cast to an unsigned type, so it
// must not be negative.
struct Level : LevelSession
{
    using LevelSession::LevelSession;

    GameManager& Manager() { return Get<GameManager>(kEvents); }
    TimeSystem& Clock() { return Get<TimeSystem>(kEvents); }
    std::string Label(const std::string& path) { return Get<Text>(path).text; }
    bool Panel(int index) { return At(kDialogues).Child(static_cast<size_t>(index)).ActiveSelf(); }
};

} // namespace

// Minutes and seconds are cut toward zero separately and each keeps its own sign. 125.7 becomes
// 125, which is 2 minutes and 5 seconds. -1.5 becomes -1, which is 0 minutes and -1 second, hence
// "00:-01". There is no hours part, so 6000 seconds read "100:00".
TEST(TimeSystem, FormatsWholeMinutesAndSecondsTruncatedTowardZero)
{
    struct Case
    {
        float seconds;
        const char* text;
    };
    for (const Case c :
         {Case{125.7f, "02:05"}, Case{65, "01:05"}, Case{0, "00:00"}, Case{59.99f, "00:59"},
          Case{6000, "100:00"}, Case{-1.5f, "00:-01"}, Case{-61, "-01:-01"}, Case{134.5f, "02:14"},
          // Past what an int holds the minutes stop at the largest count, either way.
          Case{1e30f, "2147483647:00"}, Case{-1e30f, "-2147483647:00"},
          Case{std::numeric_limits<float>::infinity(), "2147483647:00"},
          Case{-std::numeric_limits<float>::infinity(), "-2147483647:00"},
          Case{std::numeric_limits<float>::quiet_NaN(), "00:00"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimeSystem::Format(c.seconds), c.text);
    }
}

TEST(TimeSystem, CountsDownOnTheLabelAndStandsStillWhilePaused)
{
    Level level(0); // 180 seconds
    // Building the session has already run a frame, so a little under 180 seconds is left. 179
    // whole seconds read "02:59".
    EXPECT_EQ(level.Label(kTimer), "02:59") << "written after the first frame time is taken off";
    level.Run(1);
    EXPECT_EQ(level.Label(kTimer), "02:58");

    // Pausing works through the time scale. At 0 the frames that follow still run but take nothing
    // off the clock.
    level.Manager().ControlsHandling("Pause");
    EXPECT_EQ(Time::TimeScale(), 0);
    // Taken from the clock rather than written as a number, because the exact remainder depends on
    // how long the frames were.
    const float left = level.Clock().Remaining();
    level.Run(5);
    EXPECT_FLOAT_EQ(level.Clock().Remaining(), left);
    EXPECT_EQ(level.Label(kTimer), "02:58");

    // Two more seconds at normal speed take the label from 02:58 to 02:56, which shows that the
    // five paused seconds were not made up afterwards.
    level.Manager().ControlsHandling("Resume");
    level.Run(2);
    EXPECT_EQ(level.Label(kTimer), "02:56");
}

TEST(TimeSystem, RunningOutOffersTheVideoOnceAndAWatchedOneAddsTwoMinutes)
{
    Level level(0);
    // 180 seconds less the first frame and these 200 leave slightly under -20, which formats as 0
    // minutes and -20 seconds.
    level.Frame(200); // one long frame carries the clock twenty seconds below zero
    EXPECT_TRUE(level.Panel(GameManager::kRewardedPanel));
    EXPECT_FALSE(level.Clock().Counting());
    EXPECT_EQ(level.Label(kTimer), "00:-20");

    // Dismiss closes the offer without ending the level or restarting the clock, so the next two
    // seconds would bring the panel back if it were offered again at each frame.
    level.Manager().ControlsHandling("Dismiss");
    level.Run(2);
    EXPECT_FALSE(level.Panel(GameManager::kRewardedPanel)) << "offered once, not at every frame";
    EXPECT_EQ(level.Label(kTimer), "00:-20") << "the label stays at the last value shown";

    // The remaining time is set to 120 and not added to the -20 on the clock, while the total
    // grows from 180 to 300. The time taken, shown on the end panels, is measured against that
    // total.
    level.Manager().VideoComplete();
    EXPECT_FLOAT_EQ(level.Clock().Remaining(), 120);
    EXPECT_FLOAT_EQ(level.Clock().TotalTime(), 300);
    // One frame off 120 leaves 119 whole seconds, "01:59".
    level.Frame();
    EXPECT_EQ(level.Label(kTimer), "01:59");
}

// A float near 1e30 has steps far larger than a frame, so taking a frame off leaves the value
// unchanged. The label therefore stops at the largest minute count, and the time taken comes out
// as "00:00".
TEST(TimeSystem, AHugeGrantedTimeShowsTheLargestMinutesItCan)
{
    for (const float granted : {1e30f, -1e30f}) {
        SCOPED_TRACE(granted);
        Level level(0);
        level.Clock().ResetTime(granted);
        level.Frame(LevelSession::kFrame);
        EXPECT_EQ(level.Label(kTimer), granted > 0 ? "2147483647:00" : "-2147483647:00");
        level.Manager().GameEnd(4);
        EXPECT_EQ(level.Label("/Canvas/Dialogues/LevelComplete/Window/Time"), "00:00");
    }
}

TEST(TimeSystem, TheEndPanelsShowTheTimeTakenAndTheCountdownStopsThere)
{
    Level level(0);
    // One frame has already passed while the session was built, so it is subtracted here to make
    // the time taken 134.5 seconds in total. That is cut to 134, or "02:14".
    level.Frame(134.5f - LevelSession::kFrame); // 45.5 seconds left
    level.Manager().GameEnd(4);
    EXPECT_EQ(level.Label("/Canvas/Dialogues/LevelComplete/Window/Time"), "02:14");
    EXPECT_EQ(level.Label("/Canvas/Dialogues/LevelFailed/Window/Time"), "02:14");
    // More than the 45.5 seconds left, so a countdown that still ran would reach zero and open the
    // offer.
    level.Frame(100);
    EXPECT_FALSE(level.Panel(GameManager::kRewardedPanel)) << "no offer over the end panel";
}

// Checks the state right after loading, before any button or step. Exactly one of the ten layouts
// may be on, and task_index is -1 because no step has been chosen yet.
TEST(GameManager, StartsTheLevelsLayoutAndThePlayState)
{
    Level level(5);
    // The search compares whole lines, so a line that merely contains the text would not count.
    EXPECT_NE(std::find(level.Lines().begin(), level.Lines().end(), "Game Manager 5"), level.Lines().end());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(level.Active("/Levels/Level" + std::to_string(i)), i == 5) << i;
    EXPECT_EQ(DataStorage::count_task, 0);
    EXPECT_FALSE(DataStorage::game_end);
    EXPECT_EQ(level.Manager().task_index, -1);
}

// A scheme decides three things together: which steering controls are shown, which pause button
// looks pressed, and the number handed to VehicleControl.
TEST(GameManager, TheStoredSteeringSchemePicksTheControlsAndThePauseButton)
{
    // An empty stored value leaves the preference unset. The five flags stand for children 1 to 5
    // of VehicleControls, since child 0 holds the pedals and is checked apart. A highlighted value
    // of -1 means no button looks pressed.
    struct Case
    {
        std::optional<int> stored;
        std::array<bool, 5> shown;
        int highlighted;
    };
    // Nothing stored behaves as scheme 0. For 7 and -1 no steering control is shown and no button
    // is pressed, yet input_choice still carries the stored number as it is.
    for (const Case c :
         {Case{std::nullopt, {true, true, true, false, false}, 0},
          Case{0, {true, true, true, false, false}, 0}, Case{1, {false, false, false, true, false}, 1},
          Case{2, {true, false, false, false, true}, 2}, Case{7, {false, false, false, false, false}, -1},
          Case{-1, {false, false, false, false, false}, -1}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "nothing stored");
        // The preference has to be stored in the callback, because the scheme is picked while the
        // level starts.
        Level level(0, [&] {
            if (c.stored)
                Preferences::SetInt("SteeringInput", *c.stored);
        });
        GameObject& controls = level.At("/Canvas/VehicleControls");
        EXPECT_TRUE(controls.Child(0).ActiveSelf()) << "the pedals belong to every scheme";
        // The flags start at child 1, so child 3 is compared with shown[2].
        for (size_t child = 1; child <= 5; ++child)
            EXPECT_EQ(controls.Child(child).ActiveSelf(), c.shown[child - 1]) << "child " << child;
        for (int j = 0; j < 3; ++j) {
            const auto& sprite =
                level.Get<Image>("/Canvas/Dialogues/PausePanel/Window/" + std::to_string(j)).sprite;
            // Stops the test here if a button has no sprite, since the next check dereferences it.
            ASSERT_TRUE(sprite);
            // With highlighted at -1 the comparison is false for each of the three buttons, so
            // none may carry the pressed sprite.
            EXPECT_EQ(sprite->Name().ends_with("_pressed"), j == c.highlighted) << "button " << j;
        }
        EXPECT_EQ(level.Get<VehicleControl>(kEvents).input_choice, c.stored.value_or(0));
    }
}

TEST(GameManager, ASchemeButtonStoresTheChoiceAndSwitchesAtOnce)
{
    Level level(0);
    // The names "0", "1" and "2" are the scheme buttons. No frame is run before the checks, so the
    // switch has to be complete when the call returns.
    level.Manager().ControlsHandling("2");
    // The fallback of -1 is no scheme, so it tells a missing key from a stored choice.
    EXPECT_EQ(Preferences::GetInt("SteeringInput", -1), 2);
    EXPECT_TRUE(level.Active("/Canvas/VehicleControls/SteerArea"));
    EXPECT_TRUE(level.Active("/Canvas/VehicleControls/SteeringWheel"));
    EXPECT_FALSE(level.Active("/Canvas/VehicleControls/SteerLeft"));
    EXPECT_EQ(level.Get<VehicleControl>(kEvents).input_choice, 2);
}

// The level index decides the vehicle and with it the control panel. The first two sessions sit in
// blocks of their own so that each is torn down before the next level is built.
TEST(GameManager, EachVehicleGetsItsOwnControlPanel)
{
    {
        Level printing(4);
        EXPECT_FALSE(printing.Active("/Canvas/VehicleControls"));
        EXPECT_TRUE(printing.Active("/Canvas/ConstructRoadControls/StartControl"));
        EXPECT_FALSE(printing.Active("/Canvas/ConstructRoadControls/MoveControl"));
    }
    {
        Level excavator(3);
        EXPECT_TRUE(excavator.Active("/Canvas/VehicleControls"));
        EXPECT_TRUE(excavator.Active("/Canvas/ExcavatorControls/LoadArm"));
        EXPECT_FALSE(excavator.Active("/Canvas/ExcavatorControls/DeliverArm"));
    }
    Level truck(0);
    EXPECT_FALSE(truck.Active("/Canvas/ExcavatorControls/LoadArm"));
    EXPECT_FALSE(truck.Active("/Canvas/ConstructRoadControls/MoveControl"));
}

// Progress moves up by one only when the finished level equals the stored highest one and another
// level follows. Finishing level 3 with 3 stored gives 4, while finishing level 1 with 5 stored
// leaves 5.
TEST(GameManager, CompletingALevelUnlocksTheNextOnlyFromTheHighestOne)
{
    struct Case
    {
        int level;
        int stored;
        int after;
        int panel;
        bool next;
    };
    // Levels count from 0, so 9 is the last. Finishing it with 9 stored shows the panel for all
    // levels and leaves the value at 9. In the final case, adding one to the largest int would
    // overflow, which is undefined for a signed int.
    for (const Case c :
         {Case{3, 3, 4, GameManager::kLevelComplete, true}, Case{1, 5, 5, GameManager::kLevelComplete, true},
          Case{8, 8, 9, GameManager::kLevelComplete, true},
          Case{9, 9, 9, GameManager::kAllLevelsComplete, false},
          // A stored value from outside the levels: the last level still offers no "Next".
          Case{9, 12, 12, GameManager::kLevelComplete, false},
          // Already as high as the preference can count: it stays there.
          Case{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
               std::numeric_limits<int>::max(), GameManager::kLevelComplete, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", highest unlocked " << c.stored);
        Level level(c.level, [&] { Preferences::SetInt("Level", c.stored); });
        level.Manager().GameEnd(4);
        EXPECT_EQ(Preferences::GetInt("Level", -1), c.after);
        // The two completion panels exclude each other, so both are read for each case.
        for (int panel : {GameManager::kLevelComplete, GameManager::kAllLevelsComplete})
            EXPECT_EQ(level.Panel(panel), panel == c.panel) << "panel " << panel;
        if (c.panel == GameManager::kLevelComplete) {
            EXPECT_EQ(level.Active("/Canvas/Dialogues/LevelComplete/Window/Next"), c.next);
        } else {
            EXPECT_TRUE(level.Get<RandomIconsHandling>("/Canvas/Dialogues/AllLevelsComplete/Window/Icons")
                            .Updating());
        }
    }
}

// The popup needs level 2 or 6 and a Rate_Us of 0. It does not depend on the outcome: 3 is a
// failed level and 4 a completed one.
TEST(GameManager, TheRatingPopupBelongsToLevelsTwoAndSixUntilLiked)
{
    struct Case
    {
        int level;
        int outcome;
        int rated;
        bool popup;
    };
    for (const Case c : {Case{2, 4, 0, true}, Case{2, 3, 0, true}, Case{6, 4, 0, true}, Case{6, 3, 0, true},
                         Case{3, 4, 0, false}, Case{2, 4, 1, false}, Case{6, 3, 1, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << " ends " << c.outcome << ", rated " << c.rated);
        Level level(c.level, [&] { Preferences::SetInt("Rate_Us", c.rated); });
        level.Manager().GameEnd(c.outcome);
        EXPECT_EQ(level.Panel(GameManager::kRatingPopup), c.popup);
        // The outcome passed to GameEnd is also the position of its end panel under Dialogues, so
        // the same number serves for both.
        EXPECT_TRUE(level.Panel(c.outcome)) << "together with the end panel";
    }
    Level level(2);
    level.Manager().GameEnd(3);
    // Like does three things at once: it closes the popup, stores Rate_Us as 1 so that later
    // endings skip it, and asks the device to open the rating link.
    level.Manager().ControlsHandling("Like");
    EXPECT_FALSE(level.Panel(GameManager::kRatingPopup));
    EXPECT_EQ(Preferences::GetInt("Rate_Us", 0), 1);
    // Calling back() on an empty list is undefined, so an absent request ends the test here.
    ASSERT_FALSE(Device::RequestedLinks().empty());
    EXPECT_EQ(Device::RequestedLinks().back(), AdService::Instance().rate_us_link);
}

TEST(GameManager, AFailedLevelNamesTheMissedStepOrKeepsTheTimeOutMessage)
{
    {
        Level level(0);
        // Set by hand in place of playing the first steps. A failed level uses this index to pick
        // the message for the step that was due.
        level.Manager().task_index = 2;
        level.Manager().GameEnd(3);
        EXPECT_TRUE(level.Panel(GameManager::kLevelFailed));
        EXPECT_EQ(level.Label("/Canvas/Dialogues/LevelFailed/Window/Reason"),
                  "The loose rubble had to be sucked away next.");
    }
    // An index without a message must leave the scene's own text on the label. Below zero and past
    // the end are both tried, so the lookup has to check both bounds.
    for (int index : {-1, 5, 99}) { // no step, or none the scene has a message for
        Level level(0);
        level.Manager().task_index = index;
        level.Manager().GameEnd(3);
        EXPECT_EQ(level.Label("/Canvas/Dialogues/LevelFailed/Window/Reason"), "The time ran out.") << index;
    }
}

TEST(GameManager, TheDamageReportShowsOneTypeAndOneShape)
{
    Level level(0);
    const std::string report = "/Canvas/Dialogues/DamageReport";
    // The second argument picks the type, where 1 is Major, and the third the shape, where 0 is
    // Square.
    level.Manager().Report(true, 1, 0);
    EXPECT_TRUE(level.Panel(GameManager::kDamageReport));
    EXPECT_FALSE(level.Active("/Canvas/TaskText"));
    EXPECT_FALSE(level.At(report + "/Minor").ActiveSelf());
    EXPECT_TRUE(level.At(report + "/Major").ActiveSelf());
    // The shape is set under both types, including the hidden Minor. ActiveSelf reads an object's
    // own switch, so a hidden parent does not affect the answer.
    for (const char* type : {"/Minor", "/Major"}) {
        EXPECT_TRUE(level.At(report + type + "/Square").ActiveSelf()) << type;
        EXPECT_FALSE(level.At(report + type + "/Circle").ActiveSelf()) << type;
    }
    // Closing the report switches the types and shapes back on, so the next report starts from a
    // full set and has only to hide what does not apply.
    level.Manager().ControlsHandling("ReportCheck");
    EXPECT_FALSE(level.Panel(GameManager::kDamageReport));
    EXPECT_TRUE(level.Active("/Canvas/TaskText"));
    EXPECT_TRUE(level.Active("/Canvas/TaskControls"));
    for (const char* child :
         {"/Minor", "/Major", "/Minor/Square", "/Minor/Circle", "/Major/Square", "/Major/Circle"})
        EXPECT_TRUE(level.At(report + child).ActiveSelf()) << child;
}

// Home and Retry are tried from a paused level, because a time scale left at 0 would carry over
// into the scene loaded next.
TEST(GameManager, LeavingTheLevelLoadsTheRightSceneAtNormalSpeed)
{
    struct Case
    {
        int level;
        const char* button;
        bool paused_first;
        int scene;
        int level_after;
    };
    // "Next" on level 4 moves current_level to 5 before the load. On level 9 it is ignored, so
    // scene 5 in that row is the one already running.
    for (const Case c :
         {Case{0, "Home", true, 0, 0}, Case{3, "Retry", true, 3, 3}, Case{4, "Next", false, 4, 5},
          Case{9, "Next", false, 5, 9}}) { // no level after the last: nothing happens
        SCOPED_TRACE(testing::Message() << c.button << " on level " << c.level);
        Level level(c.level);
        if (c.paused_first)
            level.Manager().ControlsHandling("Pause");
        level.Manager().ControlsHandling(c.button);
        // Read before the next frame, so the button itself has to bring back normal speed and
        // cannot leave it to the new scene.
        EXPECT_EQ(Time::TimeScale(), 1);
        // The scene asked for is looked up after a frame has run, not straight after the button
        // call.
        level.Frame();
        EXPECT_EQ(SceneManager::ActiveSceneIndex(), c.scene);
        EXPECT_EQ(DataStorage::current_level, c.level_after);
    }
}

TEST(GameManager, UnlistedNamesDoNothing)
{
    Level level(0);
    // Names are matched exactly: a small letter or a trailing space makes a different name. "3"
    // lies just past the three scheme buttons and must not be stored as a scheme.
    for (const char* name : {"", "pause", "Pause ", "3", "Exit"})
        level.Manager().ControlsHandling(name);
    for (int panel = 0; panel < 7; ++panel)
        EXPECT_FALSE(level.Panel(panel)) << panel;
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(Preferences::GetInt("SteeringInput", -1), -1);
}

// The host plays the video whether or not the ad service came up (a player who
// left the menu before it did): the level hears of it either way, or the offer
// would stay up with the clock stopped for good.
TEST(GameManager, AWatchedVideoReachesTheLevelOnlyWhileItIsSubscribed)
{
    // The paid flag tells whether the extra time is expected. It follows whether the controller is
    // enabled, not whether the ad service was ready.
    struct Case
    {
        bool service_ready;
        bool disabled;
        bool paid;
    };
    for (const Case c : {Case{true, false, true}, Case{false, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "service ready " << c.service_ready << ", controller off " << c.disabled);
        Level level(0, [&] { PluginsInitialization::isPluginInitialized = c.service_ready; });
        level.Frame(181); // out of time
        ASSERT_TRUE(level.Panel(GameManager::kRewardedPanel));
        // Switching the component off ends its subscription, so the end of the video does not
        // reach it.
        if (c.disabled)
            level.Manager().SetEnabled(false);
        level.Manager().ControlsHandling("Watch");
        // Long enough for the video started by "Watch" to come to its end.
        level.Run(5.5f);
        // A paid video closes the offer and restarts the clock. Without the controller listening,
        // the panel stays up and the clock stays stopped.
        EXPECT_EQ(level.Panel(GameManager::kRewardedPanel), !c.paid);
        EXPECT_EQ(level.Clock().Counting(), c.paid);
    }
}

TEST(GameManager, DeclinedVideoFailsTheLevelWithTheWholeGrantedTime)
{
    Level level(0);
    // Together with the frame already run, this takes the clock just below zero. The time taken is
    // 180 whole seconds, shown as "03:00".
    level.Frame(180);
    level.Manager().ControlsHandling("VideoCancel");
    EXPECT_FALSE(level.Panel(GameManager::kRewardedPanel));
    EXPECT_TRUE(level.Panel(GameManager::kLevelFailed));
    EXPECT_EQ(level.Label("/Canvas/Dialogues/LevelFailed/Window/Time"), "03:00");
}

TEST(GameManager, AVideoWatchedAfterTheLevelEndedChangesNothing)
{
    for (const int ending : {GameManager::kLevelFailed, GameManager::kLevelComplete}) {
        SCOPED_TRACE(ending);
        // The music starts at full volume, so a 0 at the end can only come from the level having
        // ended.
        Level level(0, [] { DataStorage::MusicVolume(1); });
        level.Run(2);
        level.Manager().GameEnd(ending);
        // Both values are taken after the ending, so a late reward that still touched the clock
        // would show as a difference.
        const float left = level.Clock().Remaining();
        const float total = level.Clock().TotalTime();
        // During play this call would put 120 seconds on the clock and start it again. After the
        // end it has to be ignored.
        level.Manager().VideoComplete();
        level.Run(1);
        EXPECT_FALSE(level.Clock().Counting());
        EXPECT_FLOAT_EQ(level.Clock().Remaining(), left);
        EXPECT_FLOAT_EQ(level.Clock().TotalTime(), total);
        EXPECT_EQ(level.Get<AudioSource>("/EventHandling/Music").volume, 0) << "the music stays off";
        EXPECT_TRUE(level.Panel(ending));
    }
}

TEST(LevelHud, NothingShownWhileDrivingOverlapsOnAWideOrAnUprightScreen)
{
    // These paths must be visible under the default steering scheme, since the test asserts that
    // each is active before measuring it. Their order matters below, where an index into this list
    // gives the name for a message.
    const std::vector<std::string> shown = {"/Canvas/MiniMapCircle",
                                            "/Canvas/TimerBox",
                                            "/Canvas/TaskText",
                                            "/Canvas/Pause",
                                            "/Canvas/Camera",
                                            "/Canvas/VehicleControls/Drive/Accelerator",
                                            "/Canvas/VehicleControls/Drive/Brake",
                                            "/Canvas/VehicleControls/Drive/Gear/Reverse",
                                            "/Canvas/VehicleControls/Drive/Gear/Forward",
                                            "/Canvas/VehicleControls/Drive/Speed",
                                            "/Canvas/VehicleControls/SteerArea"};
    for (const glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(720, 1280), glm::vec2(1920, 1080)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        LevelSession level(0);
        // The size changes after the level is loaded, so the rectangles have to come from the
        // current screen and not from the one at load time.
        Screen::SetSize(screen);
        std::vector<Rect> rects;
        for (const std::string& path : shown) {
            ASSERT_TRUE(level.Active(path)) << path;
            rects.push_back(UiRect::Of(level.At(path)));
            const Rect& r = rects.back();
            EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.Max().x <= screen.x && r.Max().y <= screen.y)
                << path;
        }
        // The gear's knob, at either end of its track, as the window draws it: 1.4 times the track's height.
        const Rect track = UiRect::Of(level.At("/Canvas/VehicleControls/Drive/Gear"));
        // The knob is square and wider than the track is high: a track 20 high gives a knob 28 on
        // a side, centred on the track's end.
        const float knob = 1.4f * track.size.y;
        for (const float x : {track.min.x, track.Max().x})
            rects.push_back({{x - knob / 2, track.Centre().y - knob / 2}, {knob, knob}});
        // The comparisons are strict, so rectangles that merely share an edge do not overlap. One
        // that ends at x = 100 may sit beside one that starts there.
        auto overlap = [](const Rect& a, const Rect& b) {
            return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
        };
        // Each pair is compared once. The 11 paths and 2 knob positions make 13 rectangles and 78
        // pairs, and an index past the paths means a knob. The two knob positions are also
        // compared with each other, so the track has to be longer than the knob is wide.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(overlap(rects[i], rects[j]))
                    << (i < shown.size() ? shown[i] : "the knob") << " and "
                    << (j < shown.size() ? shown[j] : "the knob");
        // The screen size is shared by the whole process, so it is put back for the tests that
        // follow.
        Screen::SetSize({1280, 720});
    }
}

TEST(EngineSound, TheMachinesEngineFollowsTheSoundSettingAndFallsSilentWhenTheLevelStops)
{
    for (const int played : {4, 3}) { // the machine's own level, and an excavator level
        SCOPED_TRACE("level " + std::to_string(played));
        LevelSession level(played, [] { DataStorage::SoundVolume(0.5f); });
        level.Frame();
        // Looks at the whole chain of parents, so the engine also counts as off when the machine
        // above it is switched off.
        auto engine_on = [&] { return level.At("/Vehicles/RoadPrintingMachine/Audio").ActiveInHierarchy(); };
        GameManager& manager = level.Get<GameManager>("/EventHandling");
        EXPECT_TRUE(engine_on());
        DataStorage::SoundVolume(0.1f);
        // The machine picks up a changed setting while a frame runs, so each change below is
        // followed by one before the check.
        level.Frame();
        EXPECT_FALSE(engine_on()) << "below the engines' threshold";
        DataStorage::SoundVolume(0.5f);
        level.Frame();
        EXPECT_TRUE(engine_on());
        manager.RewardedPanel(); // the time is up
        level.Frame();
        EXPECT_FALSE(engine_on()) << "silent under the video offer";
        // The reward brings the engine back, which shows that the offer silences it for a time and
        // the final GameEnd does so for good.
        manager.VideoComplete();
        level.Frame();
        EXPECT_TRUE(engine_on());
        manager.GameEnd(GameManager::kLevelFailed);
        level.Frame();
        EXPECT_FALSE(engine_on()) << "and once the level is over";
    }
}

// Methods looked up by name are not checked by the compiler, so a renamed or unbound one would
// otherwise show up only when something calls it.
TEST(GameManager, EveryPublicOperationIsReachableByName)
{
    LevelSession level(0);
    GameManager& manager = level.Get<GameManager>("/EventHandling");
    for (const char* name :
         {"ControlsHandling", "PanelsHandling", "Report", "GameEnd", "RewardedPanel", "VideoComplete",
          "VehicleControl", "TaskControls", "ExcavatorControls", "ConstructRoadControls", "SliderMaxValues"})
        EXPECT_NE(manager.Class().FindMethod(name), nullptr) << name;
    // Being found is not enough: these two calls pass their arguments through the binding and are
    // judged by what changes in the scene.
    manager.Class().Method("PanelsHandling").CallWith(manager, {GameManager::kPausePanel, true});
    EXPECT_TRUE(level.Active("/Canvas/Dialogues/PausePanel"));
    manager.Class().Method("Report").CallWith(manager, {true, 1, 0});
    EXPECT_TRUE(level.Active("/Canvas/Dialogues/DamageReport/Major/Square"));
}

TEST(LevelLoad, WritesThePreferencesDurablyAtMostOnce)
{
    // A player who has played before: the settings are stored, and the level's
    // components set what they read back at start-up.
    int before = 0;
    Level level(3, [&] {
        Preferences::SetFloat("Music", 0.3f);
        Preferences::SetFloat("Sound", 0.8f);
        Preferences::SetInt("SteeringInput", 2);
        // Counted at the end of the callback, so the three values stored above are not charged to
        // the level.
        before = Preferences::Writes();
    });
    level.Run(1);
    EXPECT_LE(Preferences::Writes() - before, 1) << "loading and starting the level";

    before = Preferences::Writes();
    // The second load starts from settings that are already in place, so it gets a fresh count and
    // the same limit of one write.
    level.Enter("Level"); // as Retry loads it again
    level.Run(1);
    EXPECT_LE(Preferences::Writes() - before, 1) << "loading it again";
    // Writing less must not lose anything: the stored volumes still hold after both loads.
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Music"), 0.3f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Sound"), 0.8f);
}
