#include "game/level/TimeSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Binder.h"
#include "game/EntryAt.h"
#include "game/Names.h"
#include "game/SceneChecks.h"
#include "game/level/GameManager.h"
#include "game/state/DataStorage.h"
#include "game/state/LevelStatus.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

void TimeSystem::Bind(Binder<TimeSystem>& b)
{
    b.Field("timer", &TimeSystem::timer)
        .Field("game_over", &TimeSystem::game_over)
        .Field("required_time", &TimeSystem::required_time);
    b.State("time", &TimeSystem::time).State("total_time", &TimeSystem::total_time);
    b.Method("ResetTime", &TimeSystem::ResetTime).Method("GameOverTime", &TimeSystem::GameOverTime);
}

void TimeSystem::CheckScene(const TimeSystem& self, SceneProblems& problems)
{
    SceneFields f(self, problems);
    f.Object("timer");
    f.Objects("game_over", kGameOverLabelCount);
    f.List("required_time", DataStorage::LevelListSize());
}

namespace {
// "00" as the format reads it: the sign comes before the two digits (-01).
std::string TwoDigits(int value)
{
    return value < 0 ? fmt::format("-{:02}", -value) : fmt::format("{:02}", value);
}

// Truncated toward zero, as a cast would, but a count no int holds stops at the
// largest one either way (so it can be negated), and no number at all reads 0.
int Whole(float value)
{
    constexpr double kMost = std::numeric_limits<int>::max();
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(static_cast<double>(value), -kMost, kMost));
}
} // namespace

std::string TimeSystem::Format(float seconds)
{
    const int minutes = Whole(seconds / 60);
    const int rest = Whole(std::fmod(seconds, 60.0f));
    return TwoDigits(minutes) + ":" + TwoDigits(rest);
}

void TimeSystem::Start()
{
    manager = GetComponent<GameManager>();
    // A level the scene has no time for starts with none: it is offered more at once.
    const float* allowed = EntryAt(required_time, DataStorage::current_level);
    time = total_time = allowed ? *allowed : 0.0f;
    LevelStatus::clock_running = true;
}

void TimeSystem::Update()
{
    if (!LevelStatus::clock_running)
        return;
    time -= Time::DeltaTime(); // scaled: stands still while paused
    timeFormat = Format(time);
    if (Text* label = timer.Get())
        label->text = timeFormat;
    if (time <= 0) {
        LevelStatus::clock_running = false;
        if (GameManager* m = manager.Get())
            m->RewardedPanel();
    }
}

bool TimeSystem::Counting() const
{
    return LevelStatus::ClockRunning();
}

void TimeSystem::ResetTime(float t)
{
    time = t;
    LevelStatus::clock_running = true;
    total_time += t;
}

void TimeSystem::Awake()
{
    LevelStatus::clock_running = false; // until this level's countdown starts
}

void TimeSystem::GameOverTime()
{
    // The level is over: its countdown must not run out behind the end panel.
    LevelStatus::clock_running = false;
    Log::Debug("{}", total_time);
    total_time -= time;
    Log::Debug("{}", total_time);
    timeFormat = Format(total_time);
    for (int i = 0; i < kGameOverLabelCount; ++i)
        if (const Handle<Text>* label = EntryAt(game_over, i); label && *label)
            (*label)->text = timeFormat;
}
