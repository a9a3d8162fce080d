#include "engine/reflect/CallList.h"

#include "engine/core/Guard.h"
#include "engine/reflect/ClassInfo.h"

CallList CallList::Resolve(const CallSpecs& specs)
{
    CallList list;
    for (size_t i = 0; i < specs.size(); ++i) {
        const CallSpec& spec = specs[i];
        const std::string where = "call " + std::to_string(i) + " (" + spec.component + "." + spec.method + ")";
        if (!spec.target.object)
            throw EngineError(where + " has no target object");
        const ClassInfo* type = ClassRegistry::Find(spec.component);
        if (!type)
            throw EngineError(where + ": unknown component type \"" + spec.component + "\"");
        Component* target = nullptr;
        for (size_t c = 0; c < spec.target.object->ComponentCount() && !target; ++c)
            if (&spec.target.object->ComponentAt(c).Class() == type)
                target = &spec.target.object->ComponentAt(c);
        if (!target)
            throw EngineError(where + ": " + spec.target.object->Path() + " has no " + spec.component);
        const MethodInfo* method = type->FindMethod(spec.method);
        if (!method)
            throw EngineError(where + ": " + spec.component + " has no method \"" + spec.method + "\"");
        if (spec.dynamic && method->arg == ArgKind::None)
            throw EngineError(where + " passes the event's value, but the method takes no argument");
        if (!spec.dynamic && !method->Accepts(spec.arg))
            throw EngineError(where + " takes " + std::string(ArgKindName(method->arg)) + ", not " +
                              std::string(ArgName(spec.arg)));
        list.Add({target, method, spec.arg, spec.dynamic});
    }
    return list;
}

CallSpecs CallList::Specs() const
{
    CallSpecs specs;
    for (const Call& call : calls) {
        Component* target = call.target.Get();
        specs.push_back({ObjectRef{target ? &target->Owner() : nullptr}, call.method->owner->Name(), call.method->name,
                         call.arg, call.dynamic});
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
        RunGuarded(*target, call.method->name, [&] { target->Call(*call.method, call.dynamic ? value : call.arg); });
    }
}
