#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Names.h"
#include "game/state/LevelStatus.h"

#include <memory>
#include <string>
#include <vector>

class RandomIconsHandling;
class SceneProblems;
class SoundManager;
class TimeSystem;
class VehicleControl;

// Runs one play of one level: shows the level's layout and the vehicle's
// controls, applies the stored steering scheme, handles the in-level buttons,
// switches the panels, shows the damage report, ends the level as complete or
// failed, and offers a rewarded video when the countdown runs out. Lives on
// "EventHandling".
class GameManager final : public Component
{
public:
    static void Bind(Binder<GameManager>& b);
    // What it indexes in the level scene, for `--check-scenes`.
    static void CheckScene(const GameManager& self, SceneProblems& problems);

    // The children of `dialogues`.
    enum Panel
    {
        kPausePanel = 0,
        kRewardedPanel = 1,
        kDamageReport = 2,
        kLevelFailed = 3,
        kLevelComplete = 4,
        kRatingPopup = 5,
        kAllLevelsComplete = 6,
        kPanelCount,
    };

    // The children of `excavator_controls` and of `construct_road_controls`: the
    // vehicle's own control, shown from the start, and the one its task switches.
    enum WorkControl
    {
        kStartControl = kWorkStartControl,
        kTaskControl = kWorkTaskControl,
        kWorkControlCount,
    };

    void ControlsHandling(const std::string& name);
    void PanelsHandling(int index, bool value);
    void Report(bool value, int type, int shape);
    void GameEnd(int index);
    void RewardedPanel();
    void VideoComplete();
    void SubscribeVideoComplete();
    void VehicleControl(bool value);
    void TaskControls(bool value);
    void ExcavatorControls(int index, bool value);
    void ConstructRoadControls(int index, bool value);
    void SliderMaxValues(int index, int value);

    // The expected step, written by the task sequencer when a wrong one was picked.
    int task_index = -1;

    // Once the level has failed or completed, only loading a scene leaves it:
    // nothing ends it again or moves its task on. While a video offer waits for
    // its answer, the task waits with it.
    // Kept in LevelStatus, which this alone writes, for every room to read.
    static bool LevelOver() { return LevelStatus::Over(); }
    static bool TaskHalted() { return LevelStatus::Halted(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    static constexpr float kVideoSeconds = 120;
    // Children 1 to 5 of `vehicle_controls` come and go with the steering
    // scheme; child 0 is every scheme's.
    static constexpr int kSchemeControlCount = 5;

    void VehicleControlsSet();
    // What the tasks and the printing machine tell it (their events), from the start of the level.
    void SubscribeBelow();
    void ControlSwitching(int input_choice);
    static void SetChild(GameObject* holder, int index, bool value);

    bool video_subscribed = false; // VideoComplete hears the rewarded-video-completed event

    // Scene data.
    Handle<RandomIconsHandling> random_icon;
    Handle<GameObject> vehicle_controls;
    Handle<GameObject> task_controls;
    Handle<GameObject> dialogues;
    Handle<GameObject> construct_road_controls;
    Handle<GameObject> excavator_controls;
    Handle<GameObject> task_text;
    std::vector<Handle<GameObject>> levels;
    std::vector<Handle<Image>> pause_btns;
    std::vector<std::shared_ptr<Sprite>> pause_btn_pressed;
    std::vector<std::shared_ptr<Sprite>> pause_btn_unpressed;
    Handle<Text> task;
    std::vector<std::string> task_missing_text;
    Handle<GameObject> next_button; // on the level-complete panel; hidden after the last level
    // The levels whose end asks for a rating (those marked asks_rating in assets/levels.json).
    std::vector<int> rating_levels;

    // Found at start-up on the same object.
    Handle<::VehicleControl> vc;
    Handle<SoundManager> sound_manager;
    Handle<TimeSystem> time_system;
};
