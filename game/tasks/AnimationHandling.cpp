#include "game/tasks/AnimationHandling.h"

#include "engine/anim/Animation.h"
#include "game/Names.h"
#include "game/PlayClip.h"
#include "game/frontend/PopupButtons.h"
#include "game/level/GameManager.h"
#include "game/state/DataStorage.h"
#include "game/tasks/TaskHandling.h"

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

void AnimationHandling::Start()
{
    if (DataStorage::current_vehicle == kRoadPrintingMachine)
        return; // no road repair with the printing machine
    manager = GetComponent<GameManager>();
    task_handling = GetComponent<TaskHandling>();
    GameObject* vehicle = FindWithTag(kTagPlayer);
    Animation* animation = vehicle ? vehicle->GetComponent<Animation>() : nullptr;
    if (!animation)
        return;
    task_anim = animation;
    task_btns.clear();
    if (GameObject* box = task_box.Get())
        for (size_t i = 0; i < box->ChildCount(); ++i)
            task_btns.emplace_back(box->Child(i).GetComponent<Animation>());
}

void AnimationHandling::AnimationPlay(const std::string& name)
{
    if (Animation* animation = task_anim.Get())
        animation->Play(name);
    if (GameManager* m = manager.Get())
        m->TaskControls(false);
    InvokeRepeating("CheckAnim", 0, kCheckPeriod);
}

void AnimationHandling::CheckAnim()
{
    if (Animation* animation = task_anim.Get(); animation && animation->IsPlaying())
        return;
    if (TaskHandling* sequencer = task_handling.Get(); sequencer && sequencer->Halted()) {
        if (sequencer->LevelOver())
            CancelInvoke("CheckAnim"); // the level is over: its end moves nothing on
        return; // a video offer is up: told once it is answered
    }
    CancelInvoke("CheckAnim"); // one clip's end is told once, however many checks run
    if (DataStorage::game_end) {
        if (GameManager* m = manager.Get())
            m->GameEnd(GameManager::kLevelFailed);
    } else if (TaskHandling* sequencer = task_handling.Get()) {
        sequencer->AnimationCompletion();
    }
}

void AnimationHandling::PlayerBackCollider(const std::string& name)
{
    if (Animation* back = player_back_collider.Get())
        back->Play(name);
    for (const Handle<GameObject>& light : lights)
        if (GameObject* l = light.Get())
            l->SetActive(name == "Open");
}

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
    InvokeRepeating("CheckAnalyze", 0, kCheckPeriod);
}

void AnimationHandling::CheckAnalyze()
{
    GameObject* overlay = analyze.Get();
    Animation* animation = overlay ? overlay->GetComponent<Animation>() : nullptr;
    if (animation && animation->IsPlaying())
        return;
    CancelInvoke("CheckAnalyze");
    if (overlay)
        overlay->SetActive(false);
}
