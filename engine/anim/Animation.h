#pragma once
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <string_view>
#include <vector>

// Plays keyframe clips on its object, by clip name, once through in scaled game
// time (a paused game holds its pose). A name it does not hold plays nothing.
class Animation final : public Component
{
public:
    static void Bind(Binder<Animation>& b);

    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::shared_ptr<AnimationClip> default_clip; // played whenever it comes on, when play_automatically
    bool play_automatically = false;

    void Play(std::string_view name);
    void Play() { PlayClip(default_clip); }
    void Stop();
    bool IsPlaying() const { return static_cast<bool>(playing); }
    bool IsPlaying(std::string_view name) const;
    std::string_view Current() const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void PlayClip(const std::shared_ptr<AnimationClip>& clip);
    std::shared_ptr<AnimationClip> playing;
    float time = 0;
};

// Named bool flags that pick a looping clip: while a flag is set, its clip loops
// (the first set flag in the list wins); with none set, the idle clip loops.
class Animator final : public Component
{
public:
    static void Bind(Binder<Animator>& b);

    std::vector<std::string> flags;                         // names, in priority order
    std::vector<std::shared_ptr<AnimationClip>> flag_clips; // the clip of each flag
    std::shared_ptr<AnimationClip> idle;

    void SetBool(std::string_view flag, bool value);
    bool GetBool(std::string_view flag) const;
    const AnimationClip* Current() const { return current.get(); }

protected:
    void Update() override;

private:
    std::vector<std::string> set;
    std::shared_ptr<AnimationClip> current;
    float time = 0;
};
