#pragma once
#include "engine/core/Handle.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Collider;
class Component;
class GameObject;

// One run of the game: the clocks, the loaded scene, the scheduled calls and
// routines, and the frame that drives them. There is one engine at a time;
// Engine::Current() reaches it from anywhere.
class Engine
{
public:
    static constexpr int kMaxFixedStepsPerFrame = 8;

    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& Current();
    static bool Exists();

    ::Scene& Scene() { return *scene; }
    FrameClock& Clock() { return clock; }
    Scheduler& Calls() { return scheduler; }
    RoutineRunner& Routines() { return routines; }

    // One frame of `unscaled_seconds`, in the order the game relies on.
    void RunFrame(float unscaled_seconds);

    // Input and UI events reach the game at the start of the next frame.
    void PostInput(std::function<void()> event);
    // Called once per fixed step with the fixed step length (physics).
    using FixedStep = std::function<void(float)>;
    int AddFixedStep(FixedStep step);
    void RemoveFixedStep(int id);

    // Background work, once a frame after the deferred destroys (a scene loading
    // in slices).
    using FrameTask = std::function<void()>;
    int AddFrameTask(FrameTask task);
    void RemoveFrameTask(int id);

    // Removed at the end of the frame, or of the first frame `delay` seconds of
    // game time later: OnDisable, then OnDestroy, then handles read empty.
    void Destroy(GameObject& object, float delay = 0);
    void Destroy(Component& component, float delay = 0);

    // Replaces the scene at the end of the current frame. `build` fills the new
    // scene; the hooks of what it makes run once it has returned, so every field
    // and reference is in place before the first Awake. Objects marked to survive
    // loads move over first.
    using SceneBuilder = std::function<void(::Scene&)>;
    void LoadScene(std::string name, int build_index, SceneBuilder build);
    bool SceneLoadPending() const { return pending_scene.has_value(); }

    // A trigger hook for one component, from the physics step.
    void SendTrigger(Component& to, Collider& other, bool enter);

    // While held, activation hooks queue up and run, in order, when the last hold
    // ends: a tree is complete before any of it wakes.
    class HookHold
    {
    public:
        HookHold() { ++Current().hold_depth; }
        ~HookHold() { Current().ReleaseHold(); }
        HookHold(const HookHold&) = delete;
        HookHold& operator=(const HookHold&) = delete;
    };

private:
    friend class Component;
    friend class GameObject;
    friend class ::Scene;

    // Brings one component's hooks up to date with its object's activity and its
    // enabled flag. Everything that changes either goes through here.
    void Refresh(Component& component);
    void RefreshSubtree(GameObject& root);
    void Forget(Component& component); // it is being freed
    void ReleaseHold();

    void RunInput();
    void RunStarts();
    void RunFixedSteps();
    // Components whose per-frame hook runs, in the order they were enabled:
    // enabled ones on active objects, less those whose class turned out not to
    // override the hook, so the frame visits only what acts.
    struct LiveList
    {
        std::vector<Component*> items;
        size_t holes = 0;
    };
    static uint8_t IdleBit(int list);
    void AddLive(Component& c);
    void RemoveLive(Component& c);
    // Update or LateUpdate (list 0 or 1) of every live, started component.
    void RunLive(int list, void (Component::*hook)(), std::string_view name);
    void RunDestroys();
    void ApplySceneLoad();
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void DestroyTree(std::vector<Handle<GameObject>> subtree);
    void CompactLive();

    static Engine* current;

    FrameClock clock;
    Scheduler scheduler;
    RoutineRunner routines;
    std::unique_ptr<::Scene> scene;

    LiveList live[2]; // Update, LateUpdate
    std::vector<Handle<Component>> pending_starts;
    std::vector<std::function<void()>> input_events;
    std::vector<std::pair<int, FixedStep>> fixed_steps;
    std::vector<std::pair<int, FrameTask>> frame_tasks;
    int next_id = 1;

    struct PendingDestroy
    {
        Handle<GameObject> object;
        Handle<Component> component;
        double due;
    };
    std::vector<PendingDestroy> pending_destroys;

    struct PendingScene
    {
        std::string name;
        int build_index;
        SceneBuilder build;
    };
    std::optional<PendingScene> pending_scene;

    int hold_depth = 0;
    std::vector<Handle<Component>> held;
};
