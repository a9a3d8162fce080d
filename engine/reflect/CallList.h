#pragma once
#include "engine/core/FieldValue.h"
#include "engine/core/Handle.h"

#include <vector>

class Component;
struct MethodInfo;

// The calls a UI event makes (a button's click, a slider's change), resolved and
// checked when the scene is loaded: each names a target component, one of its
// bound methods and the argument. A dynamic call takes the event's own value.
class CallList
{
public:
    struct Call
    {
        Handle<Component> target;
        const MethodInfo* method = nullptr;
        MethodArg arg;
        bool dynamic = false;
    };

    // EngineError naming the call when a target, class, method or argument does
    // not fit.
    static CallList Resolve(const CallSpecs& specs);
    CallSpecs Specs() const;

    void Add(Call call) { calls.push_back(std::move(call)); }
    const std::vector<Call>& Calls() const { return calls; }
    bool Empty() const { return calls.empty(); }

    // Each call in order; calls on destroyed targets are skipped, and one that
    // fails is logged without stopping the rest.
    void Invoke(const MethodArg& value = {}) const;

private:
    std::vector<Call> calls;
};
