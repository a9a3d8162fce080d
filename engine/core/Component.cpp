/*
 * Forwards a component's calls to the engine's scheduler and routine runner and to its owner's
 * scene. Method names are resolved through the class's method table first, so a misspelt name
 * throws even in a cancel or a query. Starting a routine and calling by name both end in the Call
 * that takes a MethodInfo, which holds the checks.
 */
#include "engine/core/Component.h"

#include "engine/core/ClassInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

Component::~Component()
{
    EndLife();
    // The engine's frame lists hold raw pointers to components, so this one must leave them before
    // its memory goes. With no engine running, Current() would throw here.
    if (Engine::Exists())
        Engine::Current().Forget(*this);
}

void Component::SetEnabled(bool value)
{
    if (enabled == value)
        return;
    enabled = value;
    // Refresh reads the new flag, so it is set first. OnEnable or OnDisable may run before this
    // returns.
    Engine::Current().Refresh(*this);
}

void Component::Invoke(std::string_view method, float delay)
{
    Schedule(method, delay, 0);
}

void Component::InvokeRepeating(std::string_view method, float delay, float period)
{
    // Written as a negation so that NaN is refused too. Zero is what Invoke passes for a single
    // call.
    if (!(period > 0))
        throw EngineError(Class().Name() + "." + std::string(method) +
                          ": a repeating call needs a period above 0");
    Schedule(method, delay, period);
}

void Component::Schedule(std::string_view method, float delay, float period)
{
    const MethodInfo& m = Class().Method(method);
    // An operation of several arguments also has arg None, hence the second test.
    if (m.arg != ArgKind::None || m.TakesSeveral())
        throw EngineError(m.FullName() + " takes an argument; only methods without one can be scheduled");
    Engine& engine = Engine::Current();
    // A negative delay counts as none: at game time 12, -3 gives 12 and 2.5 gives 14.5.
    engine.Calls().Schedule(*this, m, engine.Clock().game_time + std::max(delay, 0.0f), period);
}

void Component::CancelInvoke(std::string_view method)
{
    Engine::Current().Calls().Cancel(*this, Class().Method(method).name);
}

void Component::CancelInvoke()
{
    Engine::Current().Calls().CancelAll(*this);
}

bool Component::IsInvoking(std::string_view method) const
{
    return Engine::Current().Calls().IsPending(*this, Class().Method(method).name);
}

bool Component::IsInvoking() const
{
    return !invoke_slots.empty();
}

void Component::StartRoutine(std::string_view method, const MethodArg& arg)
{
    const MethodInfo& m = Class().Method(method);
    if (!m.routine)
        throw EngineError(m.FullName() + " is not a routine");
    Call(m, arg);
}

void Component::StopRoutine(std::string_view method)
{
    Engine::Current().Routines().Stop(*this, Class().Method(method).name);
}

void Component::StopAllRoutines()
{
    Engine::Current().Routines().StopAll(*this);
}

bool Component::IsRoutineRunning(std::string_view method) const
{
    return Engine::Current().Routines().IsRunning(*this, Class().Method(method).name);
}

void Component::Call(std::string_view method, const MethodArg& arg)
{
    Call(Class().Method(method), arg);
}

void Component::Call(const MethodInfo& method, const MethodArg& arg)
{
    // Compares class tables, not names: a method of the same name from another class is refused.
    if (method.owner != class_info)
        throw EngineError(method.FullName() + " called on a " + Class().Name());
    // Plain methods still run on an inactive object, and a disabled component on an active one may
    // start routines.
    if (method.routine && (dying || owner->IsDying() || !owner->ActiveInHierarchy())) {
        // As the engine we stand in for: no routine starts on an inactive object.
        Log::Error("{}: routine not started, {} is inactive", method.FullName(), owner->Path());
        return;
    }
    // A routine method has only produced its routine here; Start below takes it over.
    Routine routine = method.Call(*this, arg);
    if (method.routine) {
        Engine& engine = Engine::Current();
        engine.Routines().Start(*this, method, std::move(routine), engine.Clock().game_time,
                                engine.Clock().frame);
    }
}

GameObject* Component::Find(std::string_view name) const
{
    return owner->Scene().Find(name);
}

GameObject* Component::FindWithTag(std::string_view tag) const
{
    return owner->Scene().FindWithTag(tag);
}

std::vector<GameObject*> Component::FindAllWithTag(std::string_view tag) const
{
    return owner->Scene().FindAllWithTag(tag);
}

GameObject& Component::Instantiate(const GameObject& original, GameObject* parent) const
{
    return owner->Scene().Instantiate(original, parent);
}

void Component::Destroy(GameObject& object, float delay)
{
    // Only queues the request; a repeated one finds the object dying or its handle empty and does
    // nothing.
    Engine::Current().Destroy(object, delay);
}

void Component::Destroy(Component& component, float delay)
{
    Engine::Current().Destroy(component, delay);
}
