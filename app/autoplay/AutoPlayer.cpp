#include "app/autoplay/AutoPlayer.h"

#include "app/Session.h"
#include "app/autoplay/ScenePaths.h"
#include "app/window/KeyControls.h"
#include "engine/core/Controls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/io/Preferences.h"
#include "engine/physics/VehicleController.h"
#include "engine/services/AdService.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace {

namespace paths = autoplay_paths;

constexpr float kCruise = 8.5f;       // m/s on a straight road
constexpr float kCornering = 4.0f;    // m/s through a turn
constexpr float kSlowFor = 22;        // m before a turn
constexpr float kStopping = 1.1f;     // m/s² it plans to brake at
constexpr float kParked = 0.35f;      // m from the zone's middle: stop there
constexpr float kOffRoute = 14;       // m off its route: plan again
constexpr float kSpeedWindow = 0.12f; // s the speed is judged over
constexpr float kKnock = 3.0f;        // m/s lost in one frame: a collision
constexpr double kParkPatience = 2.5; // s standing in the zone before trying it again
constexpr double kBackOut = 3;        // s of reversing out of it
constexpr double kAdPatience = 8;     // s an ad is watched before its close control is tapped
constexpr int kMostFocusMoves = 60;   // Tabs to reach a control before it says it cannot

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

glm::vec2 Flat(glm::vec3 v)
{
    return {v.x, v.z};
}

// "02:58" as seconds; nothing when it is not a clock.
std::optional<double> Clock(const std::string& text)
{
    int minutes = 0, seconds = 0;
    if (std::sscanf(text.c_str(), "%d:%d", &minutes, &seconds) != 2)
        return std::nullopt;
    return minutes * 60.0 + seconds;
}

} // namespace

AutoPlayer::AutoPlayer(Session& session, const Settings& settings) : session(session), settings(settings)
{
    if (settings.input != InputDevice::Pointer)
        keys = std::make_unique<KeyControls>(KeyMap::Defaults());
}

AutoPlayer::~AutoPlayer() = default;

double AutoPlayer::Now() const
{
    return session.GetEngine().Clock().unscaled_time;
}

bool AutoPlayer::Shown(const std::string& path) const
{
    const GameObject* o = session.GetEngine().Scene().FindPath(path);
    return o && o->ActiveInHierarchy();
}

bool AutoPlayer::Pressable(const std::string& path) const
{
    // The hit test takes only an object with an interactable control of its own.
    GameObject* o = session.GetEngine().Scene().FindPath(path);
    return o && o->ActiveInHierarchy() && UiPointer::CanPress(*o);
}

bool AutoPlayer::Click(const std::string& path)
{
    GameObject* target = session.GetEngine().Scene().FindPath(path);
    if (!target)
        return false;
    if (keys) {
        if (const std::string key = KeyPressing(*target); !key.empty())
            Tap(key);
        else if (Focus(*target))
            Tap(KeyFor("accept"));
        else
            return false;
        wait_until = Now() + 0.4;
        return true;
    }
    const glm::vec2 at = UiRect::Of(*target).Centre();
    session.GetEngine().PostInput([at] {
        UiPointer::Down(at);
        UiPointer::Up(at);
    });
    wait_until = Now() + 0.4; // a person looks before the next press
    return true;
}

void AutoPlayer::Hold(const std::string& path, int finger)
{
    if (held[finger] == path)
        return;
    Lift(finger);
    GameObject* target = session.GetEngine().Scene().FindPath(path);
    if (!target)
        return;
    if (keys) {
        // A steer button not on screen (the wheel's and tilt's schemes) is its key all the same.
        std::string key = KeyPressing(*target);
        if (key.empty())
            key = KeyFor(target->Name());
        if (key.empty()) {
            failure = "no key of the key map holds " + path;
            return;
        }
        keys->Key(session.GetEngine(), key, true);
        held_key[finger] = key;
    } else {
        const glm::vec2 at = UiRect::Of(*target).Centre();
        session.GetEngine().PostInput([at, finger] { UiPointer::Down(at, finger); });
    }
    held[finger] = path;
}

void AutoPlayer::Lift(int finger)
{
    if (held[finger].empty())
        return;
    if (keys) {
        keys->Key(session.GetEngine(), held_key[finger], false);
        held_key[finger].clear();
        held[finger].clear();
        return;
    }
    GameObject* o = session.GetEngine().Scene().FindPath(held[finger]);
    const glm::vec2 at = o ? UiRect::Of(*o).Centre() : glm::vec2(0);
    session.GetEngine().PostInput([at, finger, gone = !o] {
        if (gone)
            UiPointer::Release(finger);
        else
            UiPointer::Up(at, finger);
    });
    held[finger].clear();
}

void AutoPlayer::LiftAll()
{
    for (int finger = 1; finger < 5; ++finger)
        Lift(finger);
    if (settings.input == InputDevice::Pad)
        keys->Steer(0);
    else if (!keys)
        Input::ReleaseWheel();
}

bool AutoPlayer::SlideTo(const std::string& path, float value)
{
    GameObject* o = session.GetEngine().Scene().FindPath(path);
    if (keys) {
        const Slider* slider = o ? o->GetComponent<Slider>() : nullptr;
        if (!slider)
            return false;
        // A lever with a key of its own (the gear's) is thrown with it.
        for (const auto& [key, name] : keys->Map().flip)
            if (name == o->Name() && Mine(key)) {
                if ((slider->Value() < 0) != (value < 0))
                    Tap(key);
                return true;
            }
        // Else focused and stepped along by the arrows, a twentieth of it a press.
        float step = std::abs(slider->max_value - slider->min_value) / 20;
        if (slider->whole_numbers)
            step = std::max(1.0f, std::round(step));
        if (std::abs(slider->Value() - value) <= step / 2)
            return true;
        if (Focus(*o)) {
            Tap(KeyFor(value > slider->Value() ? "right" : "left"));
            wait_until = Now() + 0.05;
        }
        return false;
    }
    ValueControl* control = o ? o->GetComponent<ValueControl>() : nullptr;
    if (!control)
        return false;
    session.GetEngine().PostInput([control, value, target = Handle<GameObject>(o)] {
        if (target)
            control->SetValueFromInput(value);
    });
    wait_until = Now() + 0.5;
    return true;
}

bool AutoPlayer::Mine(const std::string& key) const
{
    return key.starts_with(KeyMap::kPad) == (settings.input == InputDevice::Pad);
}

// The first key of this input that presses the control of that name, that
// accepts ("accept") or that moves the focus that way ("next", "left", ...).
std::string AutoPlayer::KeyFor(const std::string& what) const
{
    const KeyMap& map = keys->Map();
    if (what == "accept") {
        for (const std::string& key : map.accept)
            if (Mine(key))
                return key;
        return "";
    }
    for (const auto& [key, way] : map.navigate)
        if (way == what && Mine(key))
            return key;
    for (const auto& [key, names] : map.press)
        if (Mine(key) && std::find(names.begin(), names.end(), what) != names.end())
            return key;
    return "";
}

std::string AutoPlayer::KeyPressing(GameObject& target) const
{
    for (const auto& [key, names] : keys->Map().press)
        if (Mine(key) && keys->PressedBy(key) == &target)
            return key;
    return "";
}

void AutoPlayer::Tap(const std::string& key)
{
    keys->Key(session.GetEngine(), key, true);
    tapped = key;
}

// Tab (or the pad's shoulder) until it has the focus, as a person would.
bool AutoPlayer::Focus(GameObject& target)
{
    if (UiFocus::Shown() && UiFocus::Focused() == &target) {
        focus_moves = 0;
        return true;
    }
    if (++focus_moves > kMostFocusMoves) {
        failure = "the focus never reaches " + target.Name();
        return false;
    }
    Tap(KeyFor("next"));
    wait_until = Now() + 0.05;
    return false;
}

std::string AutoPlayer::TextOf(const std::string& path) const
{
    const GameObject* o = session.GetEngine().Scene().FindPath(path);
    const TextDisplay* text = o ? o->GetComponent<TextDisplay>() : nullptr;
    return text ? std::string(text->DisplayedText()) : std::string();
}

bool AutoPlayer::Step()
{
    if (!failure.empty())
        return false;
    if (keys) {
        keys->Frame(session.GetEngine(), session.FrameSeconds());
        if (!tapped.empty()) { // a key is down for a frame
            keys->Key(session.GetEngine(), tapped, false);
            tapped.clear();
            return true;
        }
    }
    if (level_in_play > settings.last_level)
        return false;
    if (Now() < wait_until)
        return true;
    // An ad over the screen: watched to its end, or closed with its close
    // control after a while, as a player would.
    if (AdService::Instance().IsCovering()) {
        LiftAll();
        if (ad_since < 0)
            ad_since = Now();
        if (Now() - ad_since > kAdPatience) {
            if (keys)
                Tap(KeyFor("accept")); // the keys' accept closes an ad
            else
                AdService::Instance().Close();
            wait_until = Now() + 0.5;
        }
        return true;
    }
    ad_since = -1;
    const std::string& scene = session.GetEngine().Scene().Name();
    if (scene == "Level") {
        if (!in_level) {
            in_level = true;
            if (level_in_play < settings.first_level)
                level_in_play = settings.first_level; // started in the level (--level)
            StartLevelReport();
        }
        Level();
    } else {
        in_level = false;
        FrontEnd();
    }
    return failure.empty() && level_in_play <= settings.last_level;
}

void AutoPlayer::FrontEnd()
{
    LiftAll();
    if (going_home) {
        if (session.GetEngine().Scene().Name() == "Sample") {
            going_home = false;
            level_in_play = settings.last_level + 1; // played through
        }
        return;
    }
    const int level = std::max(level_in_play, settings.first_level);
    const std::string button = paths::LevelButton(level);
    if (Pressable(paths::kConsentOk)) {
        Click(paths::kConsentOk);
        return;
    }
    // The steering asked for, in the menu's settings, before playing.
    if (settings.steering && !steering_chosen && session.GetEngine().Scene().Name() == "Sample") {
        const std::string scheme = paths::SteeringChoice(*settings.steering);
        if (Pressable(scheme)) {
            steering_chosen = Click(scheme);
        } else if (Pressable(paths::kSettingsButton)) {
            Click(paths::kSettingsButton);
        }
        return;
    }
    for (const char* next : {paths::kSettingsCancel, paths::kPlay, paths::kObjectiveOk})
        if (Pressable(next)) {
            Click(next);
            return;
        }
    if (session.GetEngine().Scene().Name() != "LevelSelection")
        return;
    if (chosen == level && Pressable(paths::kSelect)) {
        Click(paths::kSelect);
        return;
    }
    if (Pressable(button)) {
        if (Shown(paths::LevelLock(level))) {
            failure = fmt::format("level {} is locked: the stored progress does not reach it", level + 1);
            return;
        }
        // Next after the progress: offered for a video, which the press plays; watched, it is open.
        if (Shown(paths::LevelOffer(level))) {
            if (Click(button))
                wait_until = Now() + 1;
            return;
        }
        if (Click(button)) // chosen: the start goes next
            chosen = level;
        return;
    }
    // On another page: the pages run in order of levels, one button each.
    const GameObject* buttons = session.GetEngine().Scene().FindPath(paths::kLevelButtons);
    const int levels = buttons ? static_cast<int>(buttons->ChildCount()) : 0;
    for (int k = 0; k < levels; ++k)
        if (Pressable(paths::LevelButton(k)) &&
            Pressable(k < level ? paths::kPageNext : paths::kPagePrevious)) {
            Click(k < level ? paths::kPageNext : paths::kPagePrevious);
            return;
        }
}

void AutoPlayer::StartLevelReport()
{
    LevelReport r;
    r.level = level_in_play;
    r.result = "unfinished";
    r.seconds = session.GetEngine().Clock().game_time; // the start, until the end is known
    reports.push_back(r);
    route.clear();
    last_place = glm::vec3(std::nanf(""));
    track.clear();
    last_speed = 0;
    stuck_since = backing_until = parked_since = -1;
    at_work = false;
}

void AutoPlayer::EndLevelReport(const std::string& result)
{
    LevelReport& r = reports.back();
    r.result = result;
    r.seconds = session.GetEngine().Clock().game_time - r.seconds;
    r.stored_level = Preferences::GetInt("Level");
    // Done in the time the countdown gave, unless more was won by a video on purpose.
    if (result == "complete" && r.allowed > 0 && r.seconds > r.allowed &&
        !(settings.mistake == Mistake::TimeOutWatch && r.level == settings.first_level))
        failure = fmt::format("level {} took {:.1f} s of its {:.0f}", r.level + 1, r.seconds, r.allowed);
}

void AutoPlayer::Level()
{
    // What the countdown gave: its first reading, and the time since the start.
    if (reports.back().allowed == 0)
        if (const auto left = Clock(TextOf(paths::kTimer)); left && *left > 0)
            reports.back().allowed =
                std::ceil(*left + session.GetEngine().Clock().game_time - reports.back().seconds);
    // Asked for a rating: not now.
    if (Pressable(paths::kRatingDismiss)) {
        Click(paths::kRatingDismiss);
        return;
    }
    if (Shown(paths::kLevelComplete) || Shown(paths::kAllLevelsComplete)) {
        if (reports.back().result == "unfinished")
            EndLevelReport("complete");
        LiftAll();
        // The last asked for: home to the menu, where the run ends.
        if (level_in_play == settings.last_level || Shown(paths::kAllLevelsComplete)) {
            for (const char* home : {paths::kLevelCompleteHome, paths::kAllLevelsCompleteHome})
                if (Pressable(home) && Click(home))
                    going_home = true;
            return;
        }
        if (Pressable(paths::kLevelCompleteNext) && Click(paths::kLevelCompleteNext)) {
            ++level_in_play;
            chosen = level_in_play;
        }
        return;
    }
    if (Shown(paths::kLevelFailed)) {
        if (reports.back().result == "unfinished")
            EndLevelReport("failed");
        LiftAll();
        // A failure made on purpose is played again; any other is a finding.
        if (!failing_on_purpose) {
            failure =
                fmt::format("level {} failed: {}", level_in_play + 1, TextOf(paths::kLevelFailedReason));
            return;
        }
        if (Pressable(paths::kLevelFailedRetry) && Click(paths::kLevelFailedRetry))
            failing_on_purpose = false;
        return;
    }
    if (MakeMistake())
        return;
    // Out of time by no plan of its own: a video for more, as a player would (the
    // level then ends over its time, and the run says so).
    if (Pressable(paths::kRewardedWatch)) {
        LiftAll();
        Click(paths::kRewardedWatch);
        return;
    }
    if (Pressable(paths::kDamageReportOk)) {
        Click(paths::kDamageReportOk);
        return;
    }
    if (Shown(paths::kTaskControls)) {
        LiftAll();
        if (const std::optional<std::string> step = StepButton(true))
            at_work = Click(*step) || at_work;
        else if (Pressable(paths::kTaskSelect))
            Click(paths::kTaskSelect);
        return;
    }
    // Driving while the pedals are up: to the nearest zone shown.
    GameObject* vehicle = session.GetEngine().Scene().FindWithTag("Player");
    const VehicleController* controller = vehicle ? vehicle->GetComponent<VehicleController>() : nullptr;
    if (controller && Pressable(paths::kAccelerator)) {
        Lift(kPrint);
        const GameObject* goal = nullptr;
        float nearest = std::numeric_limits<float>::max();
        for (const GameObject* g : session.GetEngine().Scene().FindAllWithTag("Goal")) {
            const float d = glm::length(g->Transform().Position() - vehicle->Transform().Position());
            if (d < nearest) {
                nearest = d;
                goal = g;
            }
        }
        if (goal)
            Drive(*controller, *goal);
        return;
    }
    Lift(kAccelerator);
    Lift(kBrake);
    Lift(kSteering);
    Input::ReleaseWheel();
    if (Pressable(paths::kLoadArm)) {
        LiftAll();
        at_work = true;
        if (SlideTo(paths::kLoadArm, 80)) // the bucket down onto the pile
            wait_until = Now() + 1.5;
        return;
    }
    if (Pressable(paths::kDeliverArm)) {
        LiftAll();
        if (SlideTo(paths::kDeliverArm, 350)) // swung over the hopper
            wait_until = Now() + 1.5;
        return;
    }
    if (Pressable(paths::kPrinterStart)) {
        LiftAll();
        Click(paths::kPrinterStart);
        return;
    }
    if (Pressable(paths::kPrint)) {
        Hold(paths::kPrint, kPrint); // held down to the finish
        at_work = true;
        return;
    }
    Lift(kPrint);
}

std::optional<std::string> AutoPlayer::StepButton(bool named) const
{
    const std::string prompt = Lower(TextOf(paths::kTaskText));
    for (int k = 0; k < paths::kSteps; ++k) {
        const std::string step = paths::StepButton(k);
        const std::string label = Lower(TextOf(paths::StepLabel(k)));
        if (!label.empty() && (prompt.find(label) != std::string::npos) == named && Pressable(step))
            return step;
    }
    return std::nullopt;
}

bool AutoPlayer::MakeMistake()
{
    if (settings.mistake == Mistake::None || mistake_made || level_in_play != settings.first_level)
        return false;
    if (settings.mistake == Mistake::WrongStep) {
        // At the task box's first prompt: a step its words do not name.
        if (!Shown(paths::kTaskControls))
            return false;
        LiftAll();
        if (const std::optional<std::string> step = StepButton(false)) {
            if (Click(*step))
                mistake_made = failing_on_purpose = true;
        } else if (Pressable(paths::kTaskSelect)) {
            Click(paths::kTaskSelect);
        }
        return true;
    }
    // Hands off until the time is up and more is offered for a video.
    const bool watch = settings.mistake == Mistake::TimeOutWatch;
    const char* answer = watch ? paths::kRewardedWatch : paths::kRewardedDecline;
    LiftAll();
    if (Pressable(answer) && Click(answer)) {
        mistake_made = true;
        failing_on_purpose = !watch;
    }
    return true;
}

void AutoPlayer::Pedals(float throttle)
{
    if (throttle > 0)
        Hold(paths::kAccelerator, kAccelerator);
    else
        Lift(kAccelerator);
    if (throttle < 0)
        Hold(paths::kBrake, kBrake);
    else
        Lift(kBrake);
}

void AutoPlayer::Steer(float steer)
{
    const bool wheel = Shown(paths::kSteeringWheel);
    const bool tilt = Shown(paths::kTiltHint);
    if ((wheel || tilt) && settings.input == InputDevice::Pad) {
        keys->Steer(steer); // the stick, as far as it is pushed
    } else if (wheel && !keys) {
        Input::HoldWheel(steer);
    } else if (tilt && !keys) {
        glm::vec3 g = Input::Acceleration();
        g.x = steer;
        Input::SetAcceleration(g);
    } else {
        // The keys turn the wheel and lean the phone all the way, as the buttons do.
        // Buttons are all or nothing: held in that share of the frames, as a
        // person taps them for a gentle turn.
        steer_duty += std::abs(steer);
        if (steer_duty >= 1) {
            steer_duty -= 1;
            Hold(steer > 0 ? paths::kSteerRight : paths::kSteerLeft, kSteering);
        } else {
            Lift(kSteering);
        }
    }
}

float AutoPlayer::MeasureDrive(glm::vec3 place, glm::vec2 at, glm::vec2 forward)
{
    const double now_game = session.GetEngine().Clock().game_time;
    if (!std::isnan(last_place.x) && glm::length(place - last_place) < 5) // not set down somewhere else
        reports.back().distance += glm::length(place - last_place);
    last_place = place;
    // Its speed over the last moments, as the eye judges it: a frame may come
    // between two physics steps (no move at all) or after two.
    track.emplace_back(now_game, at);
    while (track.size() > 2 && now_game - track[1].first >= kSpeedWindow)
        track.pop_front();
    float speed = last_speed;
    if (now_game - track.front().first > 1e-6)
        speed =
            glm::dot(at - track.front().second, forward) / static_cast<float>(now_game - track.front().first);
    if (std::abs(last_speed) - std::abs(speed) > kKnock)
        ++reports.back().collisions;
    last_speed = speed;
    return speed;
}

bool AutoPlayer::PlanRoute(glm::vec2 at, glm::vec2 forward, const GameObject& goal)
{
    if (!route.empty())
        return true;
    if (!roads)
        roads = RoadGraph::Load(session.Scenes().AssetsRoot() / "scenes" / "level_roads.json");
    route = roads->Route(at, forward, Flat(goal.Transform().Position()), Flat(goal.Transform().Forward()));
    along = 0;
    if (route.empty()) {
        failure =
            fmt::format("level {}: no way on the roads to the zone at {:.1f}, {:.1f}", level_in_play + 1,
                        goal.Transform().Position().x, goal.Transform().Position().z);
        return false;
    }
    return true;
}

std::optional<glm::vec2> AutoPlayer::OnRoute(glm::vec2 at)
{
    // The nearest point of the next few segments.
    const size_t last_segment = route.size() - 2;
    float off = std::numeric_limits<float>::max();
    glm::vec2 on{};
    for (size_t k = along; k <= std::min(last_segment, along + 3); ++k) {
        const glm::vec2 a = route[k], b = route[k + 1];
        const float f =
            std::clamp(glm::dot(at - a, b - a) / std::max(glm::dot(b - a, b - a), 1e-6f), 0.0f, 1.0f);
        const glm::vec2 p = a + (b - a) * f;
        if (glm::length(at - p) < off) {
            off = glm::length(at - p);
            on = p;
            along = k;
        }
    }
    if (off > kOffRoute)
        return std::nullopt;
    return on;
}

float AutoPlayer::ToGoal(glm::vec2 on) const
{
    // The goal is the route's last point but one; past it, the distance is negative.
    const size_t goal_index = route.size() - 2;
    float to_goal = 0;
    if (along < goal_index) {
        to_goal = glm::length(route[along + 1] - on);
        for (size_t k = along + 1; k < goal_index; ++k)
            to_goal += glm::length(route[k + 1] - route[k]);
    } else {
        to_goal = -glm::length(on - route[goal_index]);
    }
    return to_goal;
}

float AutoPlayer::PursuitSteer(const VehicleController& vehicle, const DriveView& view, glm::vec2 on,
                               float speed) const
{
    // Toward a point a little way along the route (pure pursuit). The longer
    // the frames, the later the steering answers: it looks further ahead.
    const float dt = session.GetEngine().Clock().delta; // of the frame that moved it there
    const float reach = 4.5f + (0.5f + 8 * dt) * std::abs(speed);
    glm::vec2 aim = on;
    float left = reach;
    for (size_t k = along; k + 1 < route.size() && left > 0; ++k) {
        const glm::vec2 from = k == along ? on : route[k];
        const float length = glm::length(route[k + 1] - from);
        aim = length > left ? from + (route[k + 1] - from) * (left / length) : route[k + 1];
        left -= length;
    }
    const glm::vec2 to_aim = aim - view.at;
    const float lateral = glm::dot(to_aim, view.right), ahead = glm::dot(to_aim, view.forward);
    // The wheels' angle for that curve, as a share of the lock the vehicle has at its speed.
    const float bend = std::atan2(2 * vehicle.wheel_base * lateral, std::max(glm::dot(to_aim, to_aim), 1.0f));
    float steer = std::clamp(bend / glm::radians(vehicle.LockAt(std::abs(vehicle.Speed()))), -1.0f, 1.0f);
    if (ahead < 0)
        steer = lateral >= 0 ? 1 : -1;
    return steer;
}

float AutoPlayer::WantedSpeed(const DriveView& view, glm::vec2 on, float to_goal, float speed) const
{
    // Cruise, slow for the turns ahead, and come to a stop at the goal.
    float wanted = kCruise;
    float ahead_on_route = glm::length(route[along + 1] - on);
    for (size_t k = along + 1; k + 1 < route.size() && ahead_on_route < kSlowFor; ++k) {
        const glm::vec2 in = glm::normalize(route[k] - route[k - 1]),
                        out = glm::normalize(route[k + 1] - route[k]);
        if (glm::dot(in, out) < 0.8f)
            wanted = std::min(wanted, kCornering);
        ahead_on_route += glm::length(route[k + 1] - route[k]);
    }
    wanted = std::min(wanted, std::sqrt(2 * kStopping * std::max(to_goal - kParked, 0.0f)) + 0.4f);
    // Traffic ahead in its lane: wait behind it.
    for (const GameObject* other : session.GetEngine().Scene().FindAllWithTag("Traffic")) {
        const glm::vec2 rel = Flat(other->Transform().Position()) - view.at;
        const float d = glm::dot(rel, view.forward), side = glm::dot(rel, view.right);
        if (d > 0 && d < 7 + 1.5f * std::abs(speed) && std::abs(side) < 2.4f)
            wanted = 0;
    }
    return wanted;
}

bool AutoPlayer::Reverse(float steer, float speed)
{
    // The lever takes the next press of the pedal: off it first, then the lever, then on.
    const double now = Now();
    if (backing_until > now) {
        if (!reversing) {
            reversing = true;
            Pedals(0);
            SlideTo(paths::kGear, -1);
            wait_until = 0;
            return true;
        }
        Steer(-steer);
        Pedals(std::abs(speed) > kCornering ? 0 : 1);
        return true;
    }
    if (reversing) {
        reversing = false;
        backing_until = stuck_since = -1;
        Pedals(0);
        SlideTo(paths::kGear, 1);
        wait_until = 0;
        return true;
    }
    return false;
}

bool AutoPlayer::StartBackingOff(float speed, float wanted, float to_goal)
{
    const double now = Now();
    if (std::abs(speed) < 0.2f && wanted > 1 && held[kAccelerator].size()) {
        if (stuck_since < 0)
            stuck_since = now;
        else if (now - stuck_since > 2.5) {
            backing_until = now + 2;
            return true;
        }
    } else {
        stuck_since = -1;
    }
    // Overshot the zone: back up to it.
    if (to_goal < -kParked && std::abs(speed) < 0.3f) {
        backing_until = now + 1.0;
        return true;
    }
    // Standing in the zone, and the game has not taken it as parked (askew, or
    // in too fast): back out a length and come in again.
    if (std::abs(to_goal) < kParked && std::abs(speed) < 0.1f) {
        if (parked_since < 0)
            parked_since = now;
        else if (now - parked_since > kParkPatience) {
            parked_since = -1;
            backing_until = now + kBackOut;
            return true;
        }
    } else {
        parked_since = -1;
    }
    return false;
}

void AutoPlayer::Drive(const VehicleController& vehicle, const GameObject& goal)
{
    const Transform& t = vehicle.Owner().Transform();
    const glm::vec3 place = t.Position();
    const DriveView view{Flat(place), glm::normalize(Flat(t.Forward())), glm::normalize(Flat(t.Right()))};
    const float speed = MeasureDrive(place, view.at, view.forward);
    if (!PlanRoute(view.at, view.forward, goal))
        return;
    const std::optional<glm::vec2> on = OnRoute(view.at);
    if (!on) {
        route.clear(); // knocked off its way: plan again from here
        return;
    }
    const float to_goal = ToGoal(*on);
    const float steer = PursuitSteer(vehicle, view, *on, speed);
    const float wanted = WantedSpeed(view, *on, to_goal, speed);
    // Stuck against something, or in the zone askew: back off a few metres and try again.
    if (Reverse(steer, speed) || StartBackingOff(speed, wanted, to_goal))
        return;
    Steer(steer);
    if (to_goal < kParked && to_goal > -kParked)
        Pedals(-1); // there: stand still, and the game takes over
    else if (speed < wanted - 0.3f)
        Pedals(1);
    else if (speed > wanted + 0.6f)
        Pedals(-1);
    else
        Pedals(0);
}

std::string AutoPlayer::Table() const
{
    std::string out = "level  result      time (s)  allowed (s)  distance (m)  collisions  stored Level\n";
    for (const LevelReport& r : reports)
        out += fmt::format("{:>5}  {:<10}  {:>8.1f}  {:>11.0f}  {:>12.0f}  {:>10}  {:>12}\n", r.level + 1,
                           r.result, r.seconds, r.allowed, r.distance, r.collisions, r.stored_level);
    return out;
}

nlohmann::json AutoPlayer::Json() const
{
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelReport& r : reports)
        levels.push_back({{"level", r.level + 1},
                          {"result", r.result},
                          {"seconds", r.seconds},
                          {"allowed", r.allowed},
                          {"distance", r.distance},
                          {"collisions", r.collisions},
                          {"stored_level", r.stored_level}});
    return {{"levels", levels}, {"failure", failure}};
}
