/*
 * Runs the visible side of a road repair and tells TaskHandling when a vehicle clip has ended.
 * AnimationPlay starts a clip, raises task_controls with false and begins a repeating check; once
 * the clip has stopped, CheckAnim ends the repetition and either moves the sequencer on or raises
 * level_failed. The analyze overlay is shown, polled and hidden in the same way by a check of its
 * own. Start finds the vehicle's Animation and the sequencer, and the methods skip whichever of
 * them is absent.
 */
#include "game/tasks/AnimationHandling.h"

#include "engine/anim/Animation.h"
#include "engine/reflect/Binder.h"
#include "engine/ui/PopupButtons.h"
#include "game/Names.h"
#include "game/PlayClip.h"
#include "game/SceneChecks.h"
#include "game/state/DataStorage.h"
#include "game/tasks/TaskHandling.h"
#include "game/world/VehicleKind.h"
#include "game/world/VehicleManager.h"

#include <fmt/format.h>

void AnimationHandling::Bind(Binder<AnimationHandling>& b)
{
    b.Field("task_box", &AnimationHandling::task_box)
        .Field("player_back_collider", &AnimationHandling::player_back_collider)
        .Field("analyze", &AnimationHandling::analyze)
        .Field("lights", &AnimationHandling::lights)
        .Field("select", &AnimationHandling::select)
        .State("select_check", &AnimationHandling::select_check);
    b.Method("AnimationPlay", &AnimationHandling::AnimationPlay)
        .Method("CheckAnim", &AnimationHandling::CheckAnim)
        .Method("PlayerBackCollider", &AnimationHandling::PlayerBackCollider)
        .Method("ActivateBtnAnimation", &AnimationHandling::ActivateBtnAnimation)
        .Method("TaskExecuteSequence", &AnimationHandling::TaskExecuteSequence)
        .Method("Select", &AnimationHandling::Select)
        .Method("Analyze", &AnimationHandling::Analyze)
        .Method("CheckAnalyze", &AnimationHandling::CheckAnalyze);
}

void AnimationHandling::CheckScene(const AnimationHandling& self, SceneProblems& problems)
{
    SceneFields f(self, problems);
    GameObject* box = f.Object("task_box");
    f.Children("task_box", box, kStepCount);
    for (size_t i = 0; box && i < box->ChildCount(); ++i) {
        GameObject& button = box->Child(i);
        if (!PlaysClip(button, "FadeOut") || !PlaysClip(button, "FadeIn") ||
            !ComponentNamed(button, "PopupButtons"))
            f.Fail("task_box",
                   fmt::format("{} needs the clips FadeOut and FadeIn and a PopupButtons", button.Path()));
    }
    if (box && (!PlaysClip(*box, "BoxOpen") || !PlaysClip(*box, "BoxClose")))
        f.Fail("task_box", "needs the clips BoxOpen and BoxClose");
    if (GameObject* back = f.Object("player_back_collider");
        back && (!PlaysClip(*back, "Open") || !PlaysClip(*back, "Close")))
        f.Fail("player_back_collider", "needs the clips Open and Close");
    // CheckAnalyze takes an overlay without an Animation as finished, so it would be hidden again
    // at the first check.
    if (GameObject* overlay = f.Object("analyze"); overlay && !overlay->GetComponent<Animation>())
        f.Fail("analyze", "needs an animation to play when shown");
    f.Objects("lights", 1);
    f.Object("select");
}

void AnimationHandling::Start()
{
    // Leaving here keeps the sequencer and vehicle handles empty, so later calls pass over both.
    // When no kind is found, set-up goes on as for a driven vehicle.
    if (const VehicleKind* kind = VehicleManager::KindInPlay(*this); kind && !kind->driven)
        return; // no road repair with the printing machine
    // Set before the vehicle is looked up, so the task buttons still reach the sequencer when the
    // vehicle has no Animation.
    task_handling = GetComponent<TaskHandling>();
    GameObject* vehicle = FindWithTag(kTagPlayer);
    Animation* animation = vehicle ? vehicle->GetComponent<Animation>() : nullptr;
    if (!animation)
        return;
    task_anim = animation;
    // Cleared so that the list holds one entry for each child of the box; a child without an
    // Animation leaves an empty handle, which Select passes over.
    task_btns.clear();
    if (GameObject* box = task_box.Get())
        for (size_t i = 0; i < box->ChildCount(); ++i)
            task_btns.emplace_back(box->Child(i).GetComponent<Animation>());
}

void AnimationHandling::AnimationPlay(const std::string& name)
{
    // If there is no Animation, the first check finds nothing playing and reports the end, so the
    // sequence does not wait for a clip that cannot run.
    if (Animation* animation = task_anim.Get())
        animation->Play(name);
    if (TaskHandling* sequencer = task_handling.Get())
        sequencer->task_controls.Raise(false);
    InvokeRepeating("CheckAnim", 0, kCheckPeriod);
}

void AnimationHandling::CheckAnim()
{
    if (Animation* animation = task_anim.Get(); animation && animation->IsPlaying())
        return;
    // This test has to come before the CancelInvoke below. If the repetition were cancelled first,
    // a clip that ended while an offer was open would never be reported, and the sequence would
    // stay at that step.
    if (TaskHandling* sequencer = task_handling.Get(); sequencer && sequencer->Halted()) {
        if (sequencer->LevelOver())
            CancelInvoke("CheckAnim"); // the level is over: its end moves nothing on
        return;                        // a video offer is up: told once it is answered
    }
    CancelInvoke("CheckAnim"); // one clip's end is told once, however many checks run
    // The same clip end has two outcomes: with game_end set the level fails, otherwise the
    // sequencer takes its next step.
    if (DataStorage::game_end) {
        if (TaskHandling* sequencer = task_handling.Get())
            sequencer->level_failed.Raise();
    } else if (TaskHandling* sequencer = task_handling.Get()) {
        sequencer->AnimationCompletion();
    }
}

void AnimationHandling::PlayerBackCollider(const std::string& name)
{
    if (Animation* back = player_back_collider.Get())
        back->Play(name);
    // The lights depend on the name alone: "Open" turns them on and any other name turns them off,
    // even if there is no back part to animate.
    for (const Handle<GameObject>& light : lights)
        if (GameObject* l = light.Get())
            l->SetActive(name == "Open");
}

// Sets the pulse of each button, not just the chosen one, so the previous step's button stops by
// itself. With four buttons a val of 2 leaves only the third pulsing, and a val that matches no
// child, such as -1, stops them all.
void AnimationHandling::ActivateBtnAnimation(int val)
{
    GameObject* box = task_box.Get();
    for (size_t i = 0; box && i < box->ChildCount(); ++i)
        if (PopupButtons* pulse = box->Child(i).GetComponent<PopupButtons>())
            pulse->SetEnabled(static_cast<int>(i) == val);
}

void AnimationHandling::TaskExecuteSequence(int value)
{
    if (TaskHandling* sequencer = task_handling.Get())
        sequencer->ExecutionSequence(value);
}

void AnimationHandling::Select()
{
    // Flipped first because both clip choices below read it: starting from false, one call plays
    // BoxOpen and FadeOut, the next BoxClose and FadeIn.
    select_check = !select_check;
    if (GameObject* s = select.Get())
        s->SetActive(false);
    PlayClip(task_box.Get(), select_check ? "BoxOpen" : "BoxClose");
    for (const Handle<Animation>& button : task_btns)
        if (Animation* a = button.Get())
            a->Play(select_check ? "FadeOut" : "FadeIn");
}

void AnimationHandling::Analyze()
{
    if (DataStorage::game_end)
        return;
    if (GameObject* overlay = analyze.Get())
        overlay->SetActive(true);
    // The overlay has to be shown before the first check, since its clip starts on showing and a
    // check that found it idle would hide it at once.
    InvokeRepeating("CheckAnalyze", 0, kCheckPeriod);
}

void AnimationHandling::CheckAnalyze()
{
    // A missing overlay or Animation counts as finished, which lets the repetition end instead of
    // polling on.
    GameObject* overlay = analyze.Get();
    Animation* animation = overlay ? overlay->GetComponent<Animation>() : nullptr;
    if (animation && animation->IsPlaying())
        return;
    CancelInvoke("CheckAnalyze");
    if (overlay)
        overlay->SetActive(false);
}
