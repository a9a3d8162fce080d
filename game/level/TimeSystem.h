#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

class GameManager;
class SceneProblems;

// The level's countdown. Counts the level's allowed time down on the timer label
// and hands over to the level controller when it runs out; at the end of the
// level it writes the time taken onto the end panels and stops. It alone starts
// and stops itself (LevelStatus::ClockRunning, which every room may read).
class TimeSystem final : public Component
{
public:
    static void Bind(Binder<TimeSystem>& b);
    // What it reads of its scene, for `--check-scenes`.
    static void CheckScene(const TimeSystem& self, SceneProblems& problems);

    void ResetTime(float t);
    void GameOverTime();

    // "{0:00}:{1:00}": whole minutes and whole seconds, each truncated toward
    // zero and at least two digits; 125.7 reads 02:05, -1.5 reads 00:-01.
    static std::string Format(float seconds);

    float Remaining() const { return time; }
    float TotalTime() const { return total_time; }
    bool Counting() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static constexpr int kGameOverLabelCount = 2; // on the failed and the complete panel

    // Scene data.
    Handle<Text> timer;
    std::vector<Handle<Text>> game_over;
    std::vector<float> required_time; // seconds, per level

    // Play state.
    float time = 0;
    std::string timeFormat;
    Handle<GameManager> manager; // same object; found at start-up
    float total_time = 0;
};
