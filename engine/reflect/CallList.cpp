/*
 * Turns call descriptions from scene data into checked calls, turns them back, and runs them.
 * Resolve does the lookups by name once, leaving a handle and a method pointer in each Call.
 * Invoke then only has to test whether the target still exists.
 */
#include "engine/reflect/CallList.h"

#include "engine/core/ClassInfo.h"
#include "engine/core/Guard.h"

CallList CallList::Resolve(const CallSpecs& specs)
{
    CallList list;
    for (size_t i = 0; i < specs.size(); ++i) {
        const CallSpec& plan = specs[i];
        const std::string where =
            "call " + std::to_string(i) + " (" + plan.component + "." + plan.method + ")";
        if (!plan.target.object)
            throw EngineError(where + " has no target object");
        const ClassInfo* type = ClassRegistry::Find(plan.component);
        if (!type)
            throw EngineError(where + ": unknown component type \"" + plan.component + "\"");
        // Compares class tables by address, so a component of a derived class does not match. With
        // several of the same class on the object, the first is taken.
        Component* target = nullptr;
        for (size_t c = 0; c < plan.target.object->ComponentCount() && !target; ++c)
            if (&plan.target.object->ComponentAt(c).Class() == type)
                target = &plan.target.object->ComponentAt(c);
        if (!target)
            throw EngineError(where + ": " + plan.target.object->Path() + " has no " + plan.component);
        const MethodInfo* method = type->FindMethod(plan.method);
        if (!method)
            throw EngineError(where + ": " + plan.component + " has no method \"" + plan.method + "\"");
        if (method->TakesSeveral())
            throw EngineError(where + " takes " + method->ArgsText() +
                              ": a scene call passes one argument at most");
        if (plan.dynamic && method->arg == ArgKind::None)
            throw EngineError(where + " passes the event's value, but the method takes no argument");
        // A dynamic call skips this check, as its stored argument is not the one passed.
        if (!plan.dynamic && !method->Accepts(plan.arg))
            throw EngineError(where + " takes " + std::string(ArgKindName(method->arg)) + ", not " +
                              std::string(ArgName(plan.arg)));
        list.Add({target, method, plan.arg, plan.dynamic});
    }
    return list;
}

CallSpecs CallList::Specs() const
{
    CallSpecs specs;
    for (const Call& call : calls) {
        // A destroyed target is written as a null object, which Resolve would refuse; the class
        // name comes from the method, so it survives.
        Component* target = call.target.Get();
        specs.push_back({ObjectRef{target ? &target->Owner() : nullptr}, call.method->owner->Name(),
                         call.method->name, call.arg, call.dynamic});
    }
    return specs;
}

void CallList::Invoke(const MethodArg& value) const
{
    const std::vector<Call> snapshot = calls; // a call may rebind this very event
    for (const Call& call : snapshot) {
        Component* target = call.target.Get();
        if (!target)
            continue;
        // The guard wraps each call separately, so one failure does not end the loop.
        RunGuarded(*target, call.method->name,
                   [&] { target->Call(*call.method, call.dynamic ? value : call.arg); });
    }
}
