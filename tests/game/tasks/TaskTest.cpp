/*
 * Plays the task, prompt and level code inside loaded levels and reads the result from active
 * objects, label texts, the active scene and DataStorage. Each test opens a LevelSession on a
 * level number, fetches components by scene path and calls them directly, as a button or a parked
 * vehicle would. Time passes only through Frame and Run, so a check made before either sees just
 * what the call itself did. Progress and host calls sit in static state, so tests set what they
 * depend on or compare counts taken before and after.
 */
#include "game/tasks/Task.h"
#include "engine/anim/Animation.h"
#include "engine/core/ClassInfo.h"
#include "engine/io/Preferences.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/VehicleController.h"
#include "engine/reflect/Binder.h"
#include "engine/render/CameraRig.h"
#include "engine/services/HostActivity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/level/TextHandling.h"
#include "game/state/DataStorage.h"
#include "game/tasks/AnimationHandling.h"
#include "game/tasks/TaskHandling.h"
#include "tests/support/LevelSession.h"

#include <gtest/gtest.h>

namespace {
// A station made on the spot under the level's layout, as a scene would hold it.
Task& AddStation(LevelSession& level, const std::string& name, TaskType type, GameObject* next = nullptr)
{
    // The parent is picked by DataStorage::current_level, so the session must already be on its
    // level: with level 0 the station goes under /Levels/Level0.
    GameObject& layout = level.At("/Levels/Level" + std::to_string(DataStorage::current_level));
    // Declared before the object is made and released on return, so the hold spans the adding of
    // the component and both field writes.
    Engine::HookHold hold;
    GameObject& station = layout.CreateChild(name);
    Task& task = station.AddComponent<Task>();
    // The fields are written by name through the class's reflection, and the enum goes in as an
    // int.
    task.Class().FindField("task_type")->set(task, {static_cast<int>(type)});
    // Without a next object the reference is empty, which leaves the station at the end of its
    // chain.
    task.Class().FindField("next_parking")->set(task, {ObjectRef{next}});
    return task;
}
} // namespace

TEST(TextHandling, HidesTheBoxKeepingItsTextAndShowsAStepsInstruction)
{
    LevelSession level(0);
    TextHandling& text = level.Get<TextHandling>("/EventHandling");
    Text& label = level.Get<Text>("/Canvas/TaskText/Text");
    const std::string before = label.text;
    // A step of -1 only deactivates the box; the label keeps its text, which is why the text was
    // copied first.
    text.TaskTextShow(-1);
    EXPECT_FALSE(level.Active("/Canvas/TaskText"));
    EXPECT_EQ(label.text, before);
    text.TaskTextShow(2);
    EXPECT_TRUE(level.Active("/Canvas/TaskText"));
    EXPECT_EQ(label.text, "Suck the loose rubble away.");
    text.TaskTextShow(9); // no instruction for it: shown, unchanged
    EXPECT_EQ(label.text, "Suck the loose rubble away.");
}

TEST(TextHandling, ALevelReachedWithNextSaysItsOwnJobAsItStarts)
{
    LevelSession level(3, [] { DataStorage::Level(3); });
    EXPECT_EQ(level.Get<Text>("/Canvas/TaskText/Text").text,
              "Park by the bricks and load them into the printer.");
    // Completion is called directly, so no station has to be worked through before the Next
    // button.
    level.Get<GameManager>("/EventHandling").GameEnd(GameManager::kLevelComplete);
    level.Get<GameManager>("/EventHandling").ControlsHandling("Next"); // past the objective screen
    level.Frame();                                                     // to the loading screen
    // /EventHandling belongs to the level scene: its absence here shows that level 3 has gone, and
    // its return in the loop marks the arrival of the next level.
    ASSERT_FALSE(level.Scene().FindPath("/EventHandling"));
    // The bound of 1200 frames is 20 s at 60 frames a second; it keeps a load that never ends from
    // hanging the test.
    for (int frame = 0; frame < 60 * 20 && !level.Scene().FindPath("/EventHandling"); ++frame)
        level.Frame();
    level.Frame();
    level.Frame();
    ASSERT_EQ(DataStorage::current_level, 4);
    EXPECT_TRUE(level.Active("/Canvas/TaskText"));
    EXPECT_EQ(level.Get<Text>("/Canvas/TaskText/Text").text,
              "Start the machine, then print the road to the gate.");
}

TEST(Objective, ShowsTheChosenLevelsObjectiveAndMovesOnToTheLoadingScreen)
{
    // Levels are numbered from 0 in code but from 1 on screen, so index 7 reads as "Level 8".
    LevelSession level(7);
    SceneManager::LoadScene("Objective");
    level.Frame();
    level.Frame();
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Objective");
    EXPECT_EQ(level.Get<Text>("/Canvas/Window/Objective").text,
              "Level 8: South Street is blocked with bricks. Clear them with the excavator.");
    // The handler asks the host for the ad inside the click, so that is checked before a frame
    // passes; the scene is looked at one frame later.
    level.Get<Button>("/Canvas/Window/Ok").on_click.Invoke();
    EXPECT_EQ(HostActivity::Calls().back(), "ADShowNativeCall");
    level.Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading");
}

TEST(PatchesHandling, EarlierSitesShowRepairedAndLaterOnesDamaged)
{
    struct Case
    {
        int level;
    };
    // The first level, a middle one and the last: nothing repaired yet, some of both, nothing left
    // damaged.
    for (const Case c : {Case{0}, Case{4}, Case{9}}) {
        SCOPED_TRACE(c.level);
        LevelSession level(c.level);
        for (int i = 0; i < 10; ++i) {
            // At level 4 sites 0 to 3 show repaired, 5 to 9 damaged, and site 4 itself neither. At
            // level 9 site 2 is the exception: it shows neither patch, though it comes earlier.
            const bool repaired = i < c.level && !(c.level == 9 && i == 2);
            EXPECT_EQ(level.Active("/SitePatches/Repair/Repair" + std::to_string(i)), repaired) << i;
            EXPECT_EQ(level.Active("/SitePatches/Damage/Damage" + std::to_string(i)), i > c.level) << i;
        }
    }
}

TEST(Task, AConstructRoadStationThatEndsTheChainCompletesTheLevelAtOnce)
{
    LevelSession level(4, [] { Preferences::SetInt("Level", 4); });
    Task& station = level.Get<Task>("/Levels/Level4/Task0"); // the printing machine's only station
    level.Frame();
    const glm::vec3 at = level.At("/Vehicles/RoadPrintingMachine").Transform().Position();
    // No frame passes between this call and the checks, so the completion dialogue has to come up
    // within StartTask itself.
    station.StartTask();
    EXPECT_TRUE(level.At("/Canvas/Dialogues").Child(GameManager::kLevelComplete).ActiveSelf());
    EXPECT_FALSE(level.Active("/Canvas/ConstructRoadControls/MoveControl"));
    EXPECT_EQ(level.At("/Vehicles/RoadPrintingMachine").Transform().Position(), at) << "left where it is";
    EXPECT_EQ(DataStorage::count_task, 0) << "the last station does not advance the index";
}

TEST(Task, AStationOfNoKindOnlyBecomesTheCurrentOne)
{
    LevelSession level(0);
    // The level's own station gives up its name so that the path /Levels/Level0/Task0 leads to the
    // one added next.
    level.Scene().FindPath("/Levels/Level0/Task0")->SetName("Repair");
    Task& station = AddStation(level, "Task0", TaskType::None);
    level.Frame();
    station.StartTask();
    // Ten seconds give anything the station might have set going time to show up in the controls
    // or in game_end.
    level.Run(10);
    EXPECT_TRUE(level.Active("/Canvas/VehicleControls"));
    EXPECT_FALSE(level.Active("/Canvas/TaskControls"));
    EXPECT_FALSE(DataStorage::game_end);
}

TEST(TaskHandling, ARepairWithAStationAfterItGivesTheControlsBackAndShowsTheNextZone)
{
    LevelSession level(0);
    GameObject& next_zone = level.At("/Levels/Level0/Barrier");
    // Switched off beforehand, so that finding it active later can be put down to TaskComplete.
    next_zone.SetActive(false);
    Task& station = *level.At("/Levels/Level0/Task0").GetComponent<Task>();
    station.Class().FindField("next_parking")->set(station, {ObjectRef{&next_zone}});
    station.StartTask();
    level.Run(1);
    TaskHandling& sequencer = level.Get<TaskHandling>("/EventHandling");
    // Counted after the task has started, so that requests made up to here are not mistaken for
    // the one TaskComplete brings.
    const long native_ads =
        std::count(HostActivity::Calls().begin(), HostActivity::Calls().end(), "ADShowNative");
    sequencer.TaskComplete();
    EXPECT_TRUE(next_zone.ActiveSelf());
    EXPECT_TRUE(level.Active("/Canvas/VehicleControls"));
    EXPECT_FALSE(level.Active("/Canvas/TaskControls"));
    EXPECT_FLOAT_EQ(level.Get<VehicleController>("/Vehicles/RepairTruck").brake, 0);
    // With a station to follow, the index moves from 0 to 1; the last station of a chain leaves it
    // where it was.
    EXPECT_EQ(DataStorage::count_task, 1);
    EXPECT_FALSE(DataStorage::game_end);
    EXPECT_EQ(std::count(HostActivity::Calls().begin(), HostActivity::Calls().end(), "ADShowNative"),
              native_ads + 1)
        << "the camera goes back to the player view";
    level.Run(12); // the glide started with the task arrives, then the player view holds
    EXPECT_TRUE(level.Get<CameraRig>("/Camera").Enabled());
}

TEST(AnimationHandling, TheAnalyzeOverlayShowsWhileItsClipPlaysAndNotOnceTheLevelIsOver)
{
    LevelSession level(0);
    AnimationHandling& prompts = level.Get<AnimationHandling>("/EventHandling");
    prompts.Analyze();
    level.Frame();
    EXPECT_TRUE(level.Active("/Canvas/AnalyzeOverlay"));
    // Long enough for the clip to run out; the repeating check then hides the overlay and cancels
    // itself.
    level.Run(2.5f);
    EXPECT_FALSE(level.Active("/Canvas/AnalyzeOverlay"));
    EXPECT_FALSE(prompts.IsInvoking("CheckAnalyze")) << "the check ends with the overlay";
    // The flag is set by hand, without ending the level, so it alone must keep the overlay hidden.
    DataStorage::game_end = true;
    prompts.Analyze();
    EXPECT_FALSE(level.Active("/Canvas/AnalyzeOverlay"));
}

TEST(AnimationHandling, TheToolBoxToggleOpensAndClosesTheBoxAndHidesItsHint)
{
    LevelSession level(0);
    AnimationHandling& prompts = level.Get<AnimationHandling>("/EventHandling");
    // The same call opens and closes: the first opens the box and fades the step icons out, the
    // second reverses both. The hint stays hidden either way.
    prompts.Select();
    EXPECT_TRUE(prompts.BoxOpen());
    EXPECT_TRUE(level.Get<Animation>("/Canvas/TaskControls/TaskBox").IsPlaying("BoxOpen"));
    EXPECT_TRUE(level.Get<Animation>("/Canvas/TaskControls/TaskBox/Step3").IsPlaying("FadeOut"));
    EXPECT_FALSE(level.At("/Canvas/TaskControls/SelectHint").ActiveSelf());
    prompts.Select();
    EXPECT_FALSE(prompts.BoxOpen());
    EXPECT_TRUE(level.Get<Animation>("/Canvas/TaskControls/TaskBox").IsPlaying("BoxClose"));
    EXPECT_TRUE(level.Get<Animation>("/Canvas/TaskControls/TaskBox/Step0").IsPlaying("FadeIn"));
    EXPECT_FALSE(level.At("/Canvas/TaskControls/SelectHint").ActiveSelf());
}

TEST(AnimationHandling, AClipTheTruckLacksEndsAtOnceAndIsToldOnce)
{
    LevelSession level(0);
    AnimationHandling& prompts = level.Get<AnimationHandling>("/EventHandling");
    TaskHandling& sequencer = level.Get<TaskHandling>("/EventHandling");
    prompts.AnimationPlay("NoSuchClip");
    prompts.AnimationPlay("NoSuchClip"); // a second check while the first runs
    level.Frame();
    level.Frame();
    // The first prompt (step 0) once: the task controls are up and the check is over.
    EXPECT_TRUE(level.Active("/Canvas/TaskControls"));
    EXPECT_FALSE(prompts.IsInvoking("CheckAnim"));
    // Still at the first step: the doubled call has not moved the sequence on.
    EXPECT_EQ(sequencer.ExpectedStep(), 0);
}
