#pragma once
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

class Animation;
class SceneProblems;
class TaskHandling;

// What the player sees of a road repair: the vehicle's task clips, whose ends
// move the sequencer from one prompt to the next; the back part and the work
// lights; the pulsing button of the expected step; the task box; the analyze
// overlay. The task buttons reach the sequencer through it. Lives on "EventHandling".
class AnimationHandling final : public Component
{
public:
    static void Bind(Binder<AnimationHandling>& b);
    // What it reads of its scene, for `--check-scenes`.
    static void CheckScene(const AnimationHandling& self, SceneProblems& problems);

    void AnimationPlay(const std::string& name);
    void CheckAnim();
    void PlayerBackCollider(const std::string& name);
    void ActivateBtnAnimation(int val);
    void TaskExecuteSequence(int value);
    void Select();
    void Analyze();
    void CheckAnalyze();

    bool BoxOpen() const { return select_check; }

protected:
    void Start() override;

private:
    static constexpr float kCheckPeriod = 0.01f;

    // Scene data.
    Handle<GameObject> task_box; // its children are the step buttons, in step order
    Handle<Animation> player_back_collider;
    Handle<GameObject> analyze;
    std::vector<Handle<GameObject>> lights;
    Handle<GameObject> select;

    // Found at start-up.
    Handle<Animation> task_anim;
    std::vector<Handle<Animation>> task_btns;
    bool select_check = false;
    Handle<TaskHandling> task_handling;
};
