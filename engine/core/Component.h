#pragma once
#include "engine/core/FieldValue.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string_view>
#include <vector>

class ClassInfo;
struct MethodInfo;
class Collider;
class GameObject;

template <class T> class Binder;

// Base of every behaviour on a scene object. The engine calls the hooks in this
// order: Awake once when the object is first active; OnEnable whenever the
// component becomes active and enabled, OnDisable when it stops being so; Start
// once, before its first Update; Update every frame; LateUpdate after every
// Update; the trigger hooks after the physics step; OnDestroy last. Inactive
// objects get no hooks.
//
// Methods are called by name (Invoke, StartRoutine, UI bindings, scripts) through
// the class's binder, so a misspelt name is an EngineError at the call.
class Component : public Tracked
{
public:
    ~Component() override;

    GameObject& Owner() const { return *owner; }
    const ClassInfo& Class() const { return *class_info; }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const { return on; }

    template <class T> T* GetComponent() const;

    // Scheduled calls of a no-argument method, counted in scaled game time.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float period);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // Timed routines, by the name of a bound method that returns a Routine. The
    // part before the first wait runs inside the call.
    void StartRoutine(std::string_view method, const MethodArg& arg = {});
    void StopRoutine(std::string_view method);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view method) const;

    // Calls a bound method by name, as a UI binding or a script does; a routine
    // method is started as a routine.
    void Call(std::string_view method, const MethodArg& arg = {});
    void Call(const MethodInfo& method, const MethodArg& arg = {});

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A class that leaves these alone is dropped from the frame's lists the first
    // time one is called (it says so here), so an override must not call them.
    virtual void Update() { idle_hooks |= kIdleUpdate; }
    virtual void LateUpdate() { idle_hooks |= kIdleLateUpdate; }
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Scene look-ups and changes, the way game code spells them.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr) const;
    static void Destroy(GameObject& object, float delay = 0);
    static void Destroy(Component& component, float delay = 0);

private:
    friend class Engine;
    friend class GameObject;
    friend class Scheduler;
    friend class RoutineRunner;

    void Schedule(std::string_view method, float delay, float period);

    GameObject* owner = nullptr; // owns this component, so outlives it
    const ClassInfo* class_info = nullptr;
    bool enabled = true;

    // Engine bookkeeping.
    bool awoken = false;  // Awake has run
    bool on = false;      // OnEnable delivered and not yet undone by OnDisable
    bool started = false; // Start has run
    bool dying = false;   // being destroyed: no more OnEnable
    bool held = false;    // queued while hooks are held
    static constexpr uint8_t kIdleUpdate = 1, kIdleLateUpdate = 2;
    uint8_t idle_hooks = 0;              // the per-frame hooks its class does not override
    int live_index[2] = {-1, -1};        // slots in the engine's Update and LateUpdate lists
    std::vector<uint32_t> invoke_slots;  // scheduler slots of this component's pending calls
    std::vector<uint32_t> routine_slots; // runner slots of this component's routines
};
