/*
 * Runs one play of a level from scene load to end panel. Awake clears the shared LevelStatus
 * flags, then Start finds the sibling components, subscribes to the printing machine and the task
 * sequencer, and sets up layout, controls and steering scheme. After that the work is driven by
 * their events and by button names arriving in ControlsHandling. When the countdown runs out it
 * calls RewardedPanel, and the player's answer returns either as VideoComplete, which resumes
 * play, or as GameEnd with a failure. Panels and controls are switched by child index through
 * SetChild, so the child order in the scene must match the enums.
 */
#include "game/level/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/SceneManager.h"
#include "engine/reflect/Binder.h"
#include "engine/services/AdService.h"
#include "engine/ui/Slider.h"
#include "game/ChoiceButtons.h"
#include "game/EntryAt.h"
#include "game/Names.h"
#include "game/SceneChecks.h"
#include "game/TaskTypes.h"
#include "game/ads/AdvertisingSystem.h"
#include "game/ads/PluginsInitialization.h"
#include "game/ads/RandomIconsHandling.h"
#include "game/level/TimeSystem.h"
#include "game/state/DataStorage.h"
#include "game/state/LevelStatus.h"
#include "game/state/SoundManager.h"
#include "game/tasks/TaskHandling.h"
#include "game/world/CoasterTrigger.h"
#include "game/world/ConstructRoad.h"
#include "game/world/VehicleControl.h"
#include "game/world/VehicleKind.h"
#include "game/world/VehicleManager.h"

#include <algorithm>
#include <array>
#include <limits>

#include <fmt/format.h>

namespace {
// The stored rating value that counts as answered: "Like" writes it, and GameEnd stops asking once
// it reads it back.
constexpr int kRated = 1;
} // namespace

void GameManager::Bind(Binder<GameManager>& b)
{
    // CheckScene looks fields up by these same strings, so a name changed here has to be changed
    // there as well.
    b.Field("random_icon", &GameManager::random_icon)
        .Field("vehicle_controls", &GameManager::vehicle_controls)
        .Field("task_controls", &GameManager::task_controls)
        .Field("dialogues", &GameManager::dialogues)
        .Field("construct_road_controls", &GameManager::construct_road_controls)
        .Field("excavator_controls", &GameManager::excavator_controls)
        .Field("task_text", &GameManager::task_text)
        .Field("levels", &GameManager::levels)
        .Field("pause_btns", &GameManager::pause_btns)
        .Field("pause_btn_pressed", &GameManager::pause_btn_pressed)
        .Field("pause_btn_unpressed", &GameManager::pause_btn_unpressed)
        .Field("task", &GameManager::task)
        .Field("task_missing_text", &GameManager::task_missing_text)
        .Field("next_button", &GameManager::next_button)
        .Field("rating_levels", &GameManager::rating_levels)
        .Field("task_index", &GameManager::task_index);
    b.Method("ControlsHandling", &GameManager::ControlsHandling)
        .Method("GameEnd", &GameManager::GameEnd)
        .Method("RewardedPanel", &GameManager::RewardedPanel)
        .Method("VideoComplete", &GameManager::VideoComplete)
        .Method("VehicleControl", &GameManager::VehicleControl)
        .Method("TaskControls", &GameManager::TaskControls)
        .Method("PanelsHandling", &GameManager::PanelsHandling)
        .Method("Report", &GameManager::Report)
        .Method("ExcavatorControls", &GameManager::ExcavatorControls)
        .Method("ConstructRoadControls", &GameManager::ConstructRoadControls)
        .Method("SliderMaxValues", &GameManager::SliderMaxValues);
}

// Counts children and list entries up front, because at run time SetChild skips a missing child
// without a word and the gap would show only as a panel or button that fails to appear.
void GameManager::CheckScene(const GameManager& self, SceneProblems& problems)
{
    SceneFields f(self, problems);
    GameObject* panels = f.Object("dialogues");
    f.Children("dialogues", panels, kPanelCount);
    // The report panel is child 2, so it can be inspected only if there are at least three panels.
    if (panels && panels->ChildCount() > kDamageReport) {
        GameObject& report = panels->Child(kDamageReport);
        f.Children("dialogues", &report, kRepairingTypeCount);
        // Also bounded by the real child count, so a report with too few type rows is not indexed
        // past its end.
        for (size_t i = 0; i < kRepairingTypeCount && i < report.ChildCount(); ++i)
            f.Children("dialogues", &report.Child(i), kRepairingShapeCount);
    }
    // Child 0 is shared by the steering schemes and five more depend on them, which makes six.
    f.Children("vehicle_controls", f.Object("vehicle_controls"), 1 + kSchemeControlCount);
    f.Children("construct_road_controls", f.Object("construct_road_controls"), kWorkControlCount);
    GameObject* excavator = f.Object("excavator_controls");
    f.Children("excavator_controls", excavator, kWorkControlCount);
    // SliderMaxValues searches for its slider beneath these children, so each of them needs one.
    for (size_t i = 0; excavator && i < kWorkControlCount && i < excavator->ChildCount(); ++i)
        if (!excavator->Child(i).GetComponentInChildren<Slider>())
            f.Fail("excavator_controls", fmt::format("{} has no slider", excavator->Child(i).Path()));
    f.Object("task_controls");
    f.Object("task_text");
    f.Object("task");
    f.Object("random_icon");
    f.Objects("pause_btns", kSteeringSchemeCount);
    f.List("pause_btn_pressed", kSteeringSchemeCount);
    f.List("pause_btn_unpressed", kSteeringSchemeCount);
    f.List("task_missing_text", kStepCount);
    const size_t level_count = f.Objects("levels", DataStorage::LevelListSize()).size();
    // Rating levels are zero-based: with 20 levels, 19 passes and 20 is reported.
    for (const int level : self.rating_levels)
        if (level < 0 || static_cast<size_t>(level) >= level_count)
            f.Fail("rating_levels",
                   fmt::format("{} is not one of the levels 0 to {}", level, level_count - 1));
}

// Does nothing for a null holder or a missing child, which lets callers pass the result of Get()
// straight in.
void GameManager::SetChild(GameObject* holder, int index, bool value)
{
    if (GameObject* child = holder ? holder->ChildOrNull(index) : nullptr)
        child->SetActive(value);
}

// The flags are static and outlive the scene. Left over from the previous play, a set `over` would
// make GameEnd and RewardedPanel return at once.
void GameManager::Awake()
{
    // A new level: not over, no offer up.
    LevelStatus::over = false;
    LevelStatus::offer_open = false;
}

// Subscribes here only if the plugins are already up; otherwise the "Watch" button does it when a
// video is first asked for.
void GameManager::OnEnable()
{
    if (PluginsInitialization::isPluginInitialized)
        SubscribeVideoComplete();
}

void GameManager::OnDisable()
{
    if (video_subscribed)
        AdService::Instance().CancelRewardedVideoCompleted(*this);
    // Cleared so that enabling the object again can subscribe anew.
    video_subscribed = false;
}

// May be called repeatedly, from OnEnable and from each "Watch". The flag keeps it to one
// registration, so that one finished video does not add its 120 seconds twice.
void GameManager::SubscribeVideoComplete()
{
    if (!video_subscribed)
        AdService::Instance().OnRewardedVideoCompleted(*this, [this] { VideoComplete(); });
    video_subscribed = true;
}

void GameManager::Start()
{
    // The leading :: picks the component class, since inside GameManager the plain name means the
    // method VehicleControl.
    vc = GetComponent<::VehicleControl>();
    sound_manager = GetComponent<SoundManager>();
    time_system = GetComponent<TimeSystem>();
    SubscribeBelow();
    Log::Debug("Game Manager {}", DataStorage::current_level);
    // Switches on the layout whose index equals the current level and switches the others off. An
    // index past the end of the list would leave them all off.
    for (size_t i = 0; i < levels.size(); ++i)
        if (GameObject* layout = levels[i].Get())
            layout->SetActive(static_cast<int>(i) == DataStorage::current_level);
    VehicleControlsSet();
    ControlSwitching(DataStorage::SteeringSelection());
    // These are static as well and would still hold the values of the last play.
    DataStorage::count_task = 0;
    DataStorage::game_end = false;
    if (PluginsInitialization::isPluginInitialized)
        AdService::Instance().HideBanner();
}

// Each link from vehicle to machine to hopper is optional: a level lacking one skips those
// subscriptions and still reaches the ones for the tasks.
void GameManager::SubscribeBelow()
{
    // The printing machine's controls, as it starts and warms up.
    if (const VehicleManager* vehicles = VehicleManager::Of(*this))
        if (GameObject* machine = vehicles->Vehicle(vehicles->MachineId())) {
            if (ConstructRoad* road = machine->GetComponent<ConstructRoad>())
                road->controls.Subscribe(
                    *this, [this](int control, bool on) { ConstructRoadControls(control, on); });
            // And the excavator's and the machine's, as the load comes into its hopper.
            if (CoasterTrigger* hopper = machine->GetComponentInChildren<CoasterTrigger>()) {
                hopper->excavator_control.Subscribe(
                    *this, [this](int control, bool on) { ExcavatorControls(control, on); });
                hopper->slider_reach.Subscribe(
                    *this, [this](int control, int reach) { SliderMaxValues(control, reach); });
                hopper->construct_road_control.Subscribe(
                    *this, [this](int control, bool on) { ConstructRoadControls(control, on); });
            }
        }
    // Stays last, because the early return below would otherwise cut off the machine's
    // subscriptions too.
    TaskHandling* tasks = GetComponent<TaskHandling>();
    if (!tasks)
        return;
    tasks->vehicle_controls.Subscribe(*this, [this](bool on) { VehicleControl(on); });
    tasks->task_controls.Subscribe(*this, [this](bool on) { TaskControls(on); });
    tasks->excavator_control.Subscribe(*this,
                                       [this](int control, bool on) { ExcavatorControls(control, on); });
    tasks->construct_road_control.Subscribe(
        *this, [this](int control, bool on) { ConstructRoadControls(control, on); });
    tasks->slider_reach.Subscribe(*this, [this](int control, int reach) { SliderMaxValues(control, reach); });
    tasks->damage_report.Subscribe(*this, [this](bool on, int type, int shape) { Report(on, type, shape); });
    // Only stored here. GameEnd reads it to choose the failure text, so this event has to arrive
    // before level_failed.
    tasks->missed_step.Subscribe(*this, [this](int step) { task_index = step; });
    tasks->level_failed.Subscribe(*this, [this] { GameEnd(kLevelFailed); });
    tasks->level_complete.Subscribe(*this, [this] { GameEnd(kLevelComplete); });
}

void GameManager::VehicleControlsSet()
{
    const VehicleKind* kind = VehicleManager::KindInPlay(*this);
    if (!kind)
        return;
    // The whole holder is switched off. ControlSwitching, which Start runs next, changes only the
    // children beneath it, so the pedals stay hidden.
    if (!kind->driven) // its own controls stand in for the pedals
        if (GameObject* controls = vehicle_controls.Get())
            controls->SetActive(false);
    SetChild(kind->controls.Get(), kStartControl, true);
}

void GameManager::ControlSwitching(int input_choice)
{
    // The input component gets the choice as it is, even one outside the known schemes.
    if (::VehicleControl* bridge = vc.Get())
        bridge->input_choice = input_choice;
    // Children 1 to 5 of the driving controls, per scheme: buttons, tilt, wheel.
    static constexpr std::array<std::array<bool, kSteeringSchemeCount>, kSchemeControlCount> kShown = {{
        {true, false, true},
        {true, false, false},
        {true, false, false},
        {false, true, false},
        {false, false, true},
    }};
    // Guards the table lookup: an unknown scheme hides all five children instead of reading
    // outside a row.
    const bool known = input_choice >= 0 && input_choice < kSteeringSchemeCount;
    // The row is child - 1 and the column is the scheme. For scheme 1 only the fourth row is true,
    // so child 4 shows and 1, 2, 3 and 5 hide; for scheme 2 children 1 and 5 show.
    for (int child = 1; child <= kSchemeControlCount; ++child)
        SetChild(vehicle_controls.Get(), child,
                 known && kShown[static_cast<size_t>(child - 1)][static_cast<size_t>(input_choice)]);
    ShowChoice(pause_btns, pause_btn_pressed, pause_btn_unpressed, input_choice);
}

// Buttons share this handler and are told apart by name; a name not listed does nothing. It works
// in two stages: the first chain does the button's own job, the second sets the time scale and the
// native ad.
void GameManager::ControlsHandling(const std::string& name)
{
    if (name == "ReportCheck") {
        // -1 matches no type and no shape, so this closes the report without selecting an entry;
        // the task controls then come back.
        Report(false, -1, -1);
        TaskControls(true);
    } else if (name == "0" || name == "1" || name == "2") {
        // The accepted names are single digits, so the first character is enough: '2' - '0' gives
        // 2.
        const int scheme = name[0] - '0';
        // Stored as well as applied, because Start reads the selection back when the next level
        // loads.
        DataStorage::SteeringSelection(scheme);
        ControlSwitching(scheme);
    } else if (name == "Pause") {
        PanelsHandling(kPausePanel, true);
        AdvertisingSystem::hidebanner();
    } else if (name == "Resume") {
        PanelsHandling(kPausePanel, false);
    } else if (name == "Retry") {
        // Relative to this scene's place in the load order, one scene further back than "Next".
        // Moving scenes in that order changes where both of them land.
        SceneManager::LoadScene(SceneManager::ActiveSceneIndex() - 2);
    } else if (name == "Home") {
        SceneManager::LoadScene(0);
    } else if (name == "Next") {
        // There is no level after the last one: its panel offers no "Next".
        if (DataStorage::current_level < DataStorage::LastLevel()) {
            // Raised before the load, since the scenes that follow pick their texts and layout by
            // it.
            DataStorage::current_level += 1;
            SceneManager::LoadScene(SceneManager::ActiveSceneIndex() - 1);
        }
    } else if (name == "Like") {
        PanelsHandling(kRatingPopup, false);
        // Recorded when the button is pressed, before the rating page is asked for, so what the
        // player does there has no effect on the stored answer.
        DataStorage::Rating(kRated);
        AdService::Instance().RateUs();
    } else if (name == "Dismiss") {
        PanelsHandling(kRatingPopup, false);
        PanelsHandling(kRewardedPanel, false);
    } else if (name == "VideoCancel") {
        // Refusing the video fails the level; GameEnd also clears the open offer.
        PanelsHandling(kRewardedPanel, false);
        GameEnd(kLevelFailed);
    } else if (name == "Watch") {
        Log::Debug("Watch");
        // The host's video plays whether or not the ad service has come up; the
        // level must hear of its end either way, or the offer never closes.
        if (IsActiveAndEnabled())
            SubscribeVideoComplete();
        AdvertisingSystem::ADShowAward("Watch");
    }

    // A scene load asked for above takes effect after this handler, so this
    // always runs: "Home" and "Retry" leave the level running at normal speed.
    if (name == "Pause") {
        // The level's countdown uses scaled time, so it stands still while the pause panel is up.
        Time::SetTimeScale(0);
        AdvertisingSystem::ADShowNative();
    } else if (name == "Resume" || name == "Home" || name == "Retry") {
        Time::SetTimeScale(1);
        AdvertisingSystem::ADShowNativeCall();
    }
}

// Takes a Panel value. Opening one panel does not close another, which is how GameEnd can show the
// rating popup together with an end panel.
void GameManager::PanelsHandling(int index, bool value)
{
    SetChild(dialogues.Get(), index, value);
}

void GameManager::Report(bool value, int type, int shape)
{
    PanelsHandling(kDamageReport, value);
    // The task text gives way to the report and returns when it closes.
    if (GameObject* text = task_text.Get())
        text->SetActive(!value);
    GameObject* report = dialogues ? dialogues->ChildOrNull(kDamageReport) : nullptr;
    if (!report)
        return;
    // Report(true, 1, 0) shows only type row 1 and, inside every row, only shape 0. Report(false,
    // -1, -1) matches nothing, so !value turns all rows and shapes on beneath the hidden panel,
    // and the next opening narrows them again.
    for (int i = 0; i < kRepairingTypeCount; ++i) {
        SetChild(report, i, i == type ? value : !value);
        for (int j = 0; j < kRepairingShapeCount; ++j)
            SetChild(report->ChildOrNull(i), j, j == shape ? value : !value);
    }
}

// Only kLevelFailed and kLevelComplete run the end handling; another index is simply shown as a
// panel. The first result stands, so a failure arriving after completion changes nothing.
void GameManager::GameEnd(int index)
{
    int panel = index;
    if (index == kLevelFailed || index == kLevelComplete) {
        if (LevelStatus::over)
            return; // a level ends once
        LevelStatus::over = true;
        LevelStatus::offer_open = false;
        const int level = DataStorage::current_level;
        const bool asks_rating =
            std::find(rating_levels.begin(), rating_levels.end(), level) != rating_levels.end();
        // Asked after a failure as well as after a success, until a rating is stored.
        if (asks_rating && DataStorage::Rating() != kRated)
            PanelsHandling(kRatingPopup, true);
        if (SoundManager* sound = sound_manager.Get()) {
            sound->MusicHandling(false);
            sound->SoundHandling(false);
        }
        // GameOverTime also writes the time played: a 90-second level extended by one 120-second
        // video and ended with 50 left gives 90 + 120 - 50 = 160 seconds, shown as 02:40.
        if (TimeSystem* clock = time_system.Get())
            clock->GameOverTime(); // which stops it: it must not run out behind the end panel
        if (index == kLevelComplete) {
            // The stored level moves on only when it is the one just finished: with 4 stored,
            // completing 4 stores 5, while replaying 2 leaves 4. The last level never raises it.
            if (level != DataStorage::Level()) {
                panel = kLevelComplete; // an earlier level replayed
            } else if (level == DataStorage::LastLevel()) {
                if (RandomIconsHandling* icons = random_icon.Get()) {
                    icons->SetEnabled(true);
                    icons->StartUpdateIcon();
                }
                panel = kAllLevelsComplete;
            } else {
                // A stored count already at the top stays there rather than wrapping.
                const int highest = DataStorage::Level();
                DataStorage::Level(highest < std::numeric_limits<int>::max() ? highest + 1 : highest);
                panel = kLevelComplete;
            }
            // Uses the same limit as the "Next" branch, so the button is not offered where
            // pressing it would do nothing.
            if (GameObject* next = next_button.Get())
                next->SetActive(level < DataStorage::LastLevel());
            if (SoundManager* sound = sound_manager.Get())
                sound->LevelComplete();
        } else {
            // task_index starts at -1 and is set by a missed step. When EntryAt finds no text for
            // it, the label keeps what it had.
            if (const std::string* missing = EntryAt(task_missing_text, task_index))
                if (Text* label = task.Get())
                    label->text = *missing;
            if (SoundManager* sound = sound_manager.Get())
                sound->LevelFail();
            panel = kLevelFailed;
        }
    }
    PanelsHandling(panel, true);
}

// Called by the countdown when it reaches zero. Setting offer_open halts the tasks until the
// player answers, while input and sound are stopped here.
void GameManager::RewardedPanel()
{
    if (LevelStatus::over)
        return;
    LevelStatus::offer_open = true;
    // Paired with StopInput(0) in VideoComplete.
    if (::VehicleControl* bridge = vc.Get())
        bridge->StopInput(1);
    // The countdown, run out, has stopped itself before asking.
    if (SoundManager* sound = sound_manager.Get()) {
        sound->MusicHandling(false);
        sound->SoundHandling(false);
    }
    PanelsHandling(kRewardedPanel, true);
}

// Undoes RewardedPanel: clears the offer, hides the panel, and gives back input and sound.
void GameManager::VideoComplete()
{
    if (LevelStatus::over)
        return; // a video watched behind the end panel must not set the level going again
    LevelStatus::offer_open = false;
    // Restarts the countdown at 120 seconds and adds the same amount to the total from which the
    // time played is worked out.
    if (TimeSystem* clock = time_system.Get())
        clock->ResetTime(kVideoSeconds);
    PanelsHandling(kRewardedPanel, false);
    if (::VehicleControl* bridge = vc.Get())
        bridge->StopInput(0);
    if (SoundManager* sound = sound_manager.Get()) {
        sound->MusicHandling(true);
        sound->SoundHandling(true);
    }
}

// Switches the holder only, so the children keep the state ControlSwitching gave them and reappear
// unchanged.
void GameManager::VehicleControl(bool value)
{
    if (GameObject* controls = vehicle_controls.Get())
        controls->SetActive(value);
}

void GameManager::TaskControls(bool value)
{
    if (GameObject* controls = task_controls.Get())
        controls->SetActive(value);
}

// Takes a WorkControl index. Showing one control leaves the other as it was, so swapping them
// takes two calls; ConstructRoadControls works the same way.
void GameManager::ExcavatorControls(int index, bool value)
{
    SetChild(excavator_controls.Get(), index, value);
}

void GameManager::ConstructRoadControls(int index, bool value)
{
    SetChild(construct_road_controls.Get(), index, value);
}

// Despite the name, this sets the slider's current value and leaves its maximum alone. A missing
// control or slider is skipped.
void GameManager::SliderMaxValues(int index, int value)
{
    GameObject* control = excavator_controls ? excavator_controls->ChildOrNull(index) : nullptr;
    if (Slider* slider = control ? control->GetComponentInChildren<Slider>() : nullptr)
        slider->SetValue(static_cast<float>(value));
}
