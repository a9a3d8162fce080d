#include "engine/core/Engine.h"

#include "engine/core/Guard.h"
#include "engine/core/StaticState.h"

#include <algorithm>

// The frame, written down once:
//
//   1. clocks advance (scaled by the time scale)
//   2. input and UI events (button handlers)
//   3. Start of components enabled since the last frame
//   4. fixed steps (physics and its trigger hooks), none while paused
//   5. Update
//   6. due scheduled calls, then timed routines (none of either while paused,
//      bar routines that wait a frame or for a condition)
//   7. LateUpdate (the camera rig follows what moved)
//   8. deferred destroys
//   9. background work (a scene loading in slices)
//  10. a requested scene load takes effect
//
// Hooks may enable, disable, create and destroy anything. Lists are walked by
// index with their count taken first and no element held across a hook: work a
// hook adds starts on the next frame, removals leave holes that are swept at the
// end of the frame.

namespace {
constexpr double kTimeEpsilon = 1e-9;
} // namespace

Engine* Engine::current = nullptr;

Engine::Engine()
{
    if (current)
        throw EngineError("an engine is already running; only one may exist at a time");
    current = this;
    StaticState::ResetAll();
    scene = std::make_unique<::Scene>();
}

Engine::~Engine()
{
    // Everything goes with hooks, as at a scene load, while the engine is whole.
    std::vector<Handle<GameObject>> roots;
    for (auto& root : scene->roots)
        roots.emplace_back(root.get());
    DestroyTree(std::move(roots));
    scene.reset();
    current = nullptr;
}

Engine& Engine::Current()
{
    if (!current)
        throw EngineError("no engine is running");
    return *current;
}

bool Engine::Exists()
{
    return current != nullptr;
}

void Engine::RunFrame(float unscaled_seconds)
{
    clock.Advance(unscaled_seconds);
    RunInput();
    RunStarts();
    RunFixedSteps();
    RunLive(0, &Component::Update, "Update");
    if (clock.scale > 0)
        scheduler.Dispatch(clock.game_time);
    routines.ResumeDue(clock.game_time, clock.frame);
    RunLive(1, &Component::LateUpdate, "LateUpdate");
    RunDestroys();
    auto tasks = frame_tasks; // a task may add or remove tasks
    for (auto& [id, task] : tasks)
        task();
    ApplySceneLoad();
    CompactLive();
}

void Engine::SendTrigger(Component& to, Collider& other, bool enter)
{
    if (enter)
        RunGuarded(to, "OnTriggerEnter", [&] { to.OnTriggerEnter(other); });
    else
        RunGuarded(to, "OnTriggerExit", [&] { to.OnTriggerExit(other); });
}

void Engine::PostInput(std::function<void()> event)
{
    input_events.push_back(std::move(event));
}

int Engine::AddFixedStep(FixedStep step)
{
    fixed_steps.emplace_back(next_id, std::move(step));
    return next_id++;
}

int Engine::AddFrameTask(FrameTask task)
{
    frame_tasks.emplace_back(next_id, std::move(task));
    return next_id++;
}

void Engine::RemoveFrameTask(int id)
{
    std::erase_if(frame_tasks, [id](const auto& entry) { return entry.first == id; });
}

void Engine::RemoveFixedStep(int id)
{
    std::erase_if(fixed_steps, [id](const auto& entry) { return entry.first == id; });
}

void Engine::RunInput()
{
    auto events = std::move(input_events);
    input_events.clear();
    for (auto& event : events) {
        try {
            event();
        } catch (const std::exception& e) {
            Log::Error("input event: {}", e.what());
        }
    }
}

void Engine::RunStarts()
{
    // A Start may enable more components; they start in this same pass.
    for (size_t i = 0; i < pending_starts.size(); ++i) {
        Component* c = pending_starts[i].Get();
        if (!c || c->started || !c->on)
            continue; // disabled before its first frame: it starts when enabled again
        c->started = true;
        RunGuarded(*c, "Start", [c] { c->Start(); });
    }
    pending_starts.clear();
}

void Engine::RunFixedSteps()
{
    const double step = clock.fixed_delta;
    int steps = 0;
    while (clock.fixed_accumulator + kTimeEpsilon >= step && steps < kMaxFixedStepsPerFrame) {
        clock.fixed_accumulator -= step;
        ++steps;
        auto systems = fixed_steps; // a step may add or remove systems
        for (auto& [id, run] : systems)
            run(clock.fixed_delta);
    }
    // A long stall drops the physics time it could not catch up.
    if (steps == kMaxFixedStepsPerFrame)
        clock.fixed_accumulator = std::min(clock.fixed_accumulator, step);
}

// The mark a component sets when the hook of that list turns out to be its base's.
uint8_t Engine::IdleBit(int list)
{
    return list == 0 ? Component::kIdleUpdate : Component::kIdleLateUpdate;
}

void Engine::RunLive(int list, void (Component::*hook)(), std::string_view name)
{
    const uint8_t idle = IdleBit(list);
    std::vector<Component*>& items = live[list].items;
    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = items[i];
        if (!c || !c->started)
            continue;
        RunGuarded(*c, name, [c, hook] { (c->*hook)(); });
        if (items[i] == c && (c->idle_hooks & idle)) { // still there, and it turned out to have no hook
            items[i] = nullptr;
            c->live_index[list] = -1;
            ++live[list].holes;
        }
    }
}

void Engine::AddLive(Component& c)
{
    for (int list = 0; list < 2; ++list) {
        if (c.idle_hooks & IdleBit(list))
            continue;
        c.live_index[list] = static_cast<int>(live[list].items.size());
        live[list].items.push_back(&c);
    }
}

void Engine::RemoveLive(Component& c)
{
    for (int list = 0; list < 2; ++list) {
        if (c.live_index[list] < 0)
            continue;
        live[list].items[static_cast<size_t>(c.live_index[list])] = nullptr;
        c.live_index[list] = -1;
        ++live[list].holes;
    }
}

void Engine::CompactLive()
{
    for (int list = 0; list < 2; ++list) {
        LiveList& l = live[list];
        if (l.holes == 0)
            continue;
        std::erase(l.items, nullptr);
        for (size_t i = 0; i < l.items.size(); ++i)
            l.items[i]->live_index[list] = static_cast<int>(i);
        l.holes = 0;
    }
}

void Engine::Refresh(Component& c)
{
    GameObject& owner = c.Owner();
    if (owner.Scene().IsDormant())
        return;
    const bool dying = c.dying || owner.dying;
    if (hold_depth > 0 && !dying) {
        if (!c.held) {
            c.held = true;
            held.emplace_back(&c);
        }
        return;
    }

    if (!dying && !c.awoken && owner.ActiveInHierarchy()) {
        c.awoken = true;
        RunGuarded(c, "Awake", [&c] { c.Awake(); });
    }
    // Awake may have changed activity; decide on what holds now.
    const bool active = owner.ActiveInHierarchy() && !c.dying && !owner.dying;
    if (!active)
        routines.StopAll(c); // even a disabled component's routines end with its object
    const bool want = active && c.enabled;
    if (want == c.on)
        return;
    c.on = want;
    if (want) {
        AddLive(c);
        if (!c.started)
            pending_starts.emplace_back(&c);
        RunGuarded(c, "OnEnable", [&c] { c.OnEnable(); });
    } else {
        RemoveLive(c);
        RunGuarded(c, "OnDisable", [&c] { c.OnDisable(); });
    }
}

void Engine::RefreshSubtree(GameObject& root)
{
    // Hooks may change the hierarchy while we walk it: list first, by handle.
    std::vector<Handle<Component>> affected;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components)
            affected.emplace_back(c.get());
        for (auto it = o->children.rbegin(); it != o->children.rend(); ++it)
            stack.push_back(it->get());
    }
    for (const auto& h : affected)
        if (Component* c = h.Get())
            Refresh(*c);
}

void Engine::ReleaseHold()
{
    if (--hold_depth > 0)
        return;
    while (!held.empty()) {
        auto queued = std::move(held);
        held.clear();
        for (const auto& h : queued) {
            if (Component* c = h.Get()) {
                c->held = false;
                Refresh(*c);
            }
        }
    }
}

void Engine::Forget(Component& c)
{
    scheduler.CancelAll(c);
    routines.StopAll(c);
    RemoveLive(c);
}

void Engine::Destroy(GameObject& object, float delay)
{
    pending_destroys.push_back({Handle<GameObject>(object), {}, clock.game_time + std::max(delay, 0.0f)});
}

void Engine::Destroy(Component& component, float delay)
{
    pending_destroys.push_back({{}, Handle<Component>(component), clock.game_time + std::max(delay, 0.0f)});
}

void Engine::RunDestroys()
{
    // OnDestroy may destroy more; what is due now goes in this same pass.
    std::vector<PendingDestroy> later;
    for (size_t i = 0; i < pending_destroys.size(); ++i) {
        const PendingDestroy entry = pending_destroys[i];
        if (entry.due > clock.game_time + kTimeEpsilon) {
            later.push_back(entry);
            continue;
        }
        if (GameObject* o = entry.object.Get())
            DestroyNow(*o);
        else if (Component* c = entry.component.Get())
            DestroyNow(*c);
    }
    std::erase_if(later, [](const PendingDestroy& e) { return !e.object && !e.component; });
    pending_destroys = std::move(later);
}

void Engine::DestroyNow(GameObject& object)
{
    if (object.dying)
        return;
    DestroyTree({Handle<GameObject>(object)});
}

void Engine::DestroyTree(std::vector<Handle<GameObject>> tops)
{
    std::vector<Handle<GameObject>> subtree;
    for (const auto& top : tops) {
        std::vector<GameObject*> stack;
        if (GameObject* t = top.Get(); t && !t->dying)
            stack.push_back(t);
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->dying = true;
            subtree.emplace_back(o);
            for (auto it = o->children.rbegin(); it != o->children.rend(); ++it)
                stack.push_back(it->get());
        }
    }

    std::vector<Handle<Component>> components;
    for (const auto& h : subtree)
        if (GameObject* o = h.Get())
            for (auto& c : o->components)
                components.emplace_back(c.get());

    for (const auto& h : components)
        if (Component* c = h.Get())
            Refresh(*c); // OnDisable, routines stopped
    for (const auto& h : components)
        if (Component* c = h.Get(); c && c->awoken)
            RunGuarded(*c, "OnDestroy", [c] { c->OnDestroy(); });

    // Roots leave their scene's list in one pass, so a scene's worth of objects
    // costs one sweep rather than one search each.
    std::vector<std::unique_ptr<GameObject>> freed;
    std::vector<::Scene*> scenes;
    for (const auto& top : tops) {
        GameObject* t = top.Get();
        if (!t)
            continue;
        if (t->parent)
            freed.push_back(t->Detach());
        else if (std::find(scenes.begin(), scenes.end(), t->scene) == scenes.end())
            scenes.push_back(t->scene);
    }
    for (::Scene* s : scenes) {
        auto& roots = s->roots;
        auto gone =
            std::stable_partition(roots.begin(), roots.end(), [](const auto& r) { return !r->dying; });
        std::move(gone, roots.end(), std::back_inserter(freed));
        roots.erase(gone, roots.end());
        s->TreeChanged();
    }
    freed.clear();
}

void Engine::DestroyNow(Component& component)
{
    if (component.dying)
        return;
    component.dying = true;
    Refresh(component);
    if (component.awoken)
        RunGuarded(component, "OnDestroy", [&component] { component.OnDestroy(); });
    auto& list = component.Owner().components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        ::Scene& owner_scene = component.Owner().Scene();
        list.erase(it); // frees the component
        owner_scene.ComponentsChanged();
    }
}

void Engine::LoadScene(std::string name, int build_index, SceneBuilder build)
{
    pending_scene = PendingScene{std::move(name), build_index, std::move(build)};
}

void Engine::ApplySceneLoad()
{
    if (!pending_scene)
        return;
    PendingScene request = std::move(*pending_scene);
    pending_scene.reset();

    auto next = std::make_unique<::Scene>(request.name, request.build_index);
    std::vector<Handle<GameObject>> leaving;
    for (auto& root : scene->roots) {
        if (root->keep_across_loads)
            continue;
        leaving.emplace_back(root.get());
    }
    for (size_t i = 0; i < scene->roots.size();) {
        if (scene->roots[i]->keep_across_loads) {
            GameObject& kept = *scene->roots[i];
            kept.MoveToScene(*next);
            next->roots.push_back(std::move(scene->roots[i]));
            scene->roots.erase(scene->roots.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    DestroyTree(std::move(leaving));
    scene = std::move(next);

    HookHold hold;
    if (request.build)
        request.build(*scene);
}
