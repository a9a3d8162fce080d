#pragma once
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <exception>
#include <string_view>

// Runs one hook or call of one component. A failure there (a missing reference,
// an unknown method name) is logged with the class, the hook and the object, and
// the frame goes on with the next component, as the game expects of its engine.
inline void LogFailure(const Component& target, std::string_view what, const std::exception& error)
{
    Log::Error("{}.{} on {}: {}", target.Class().Name(), what, target.Owner().Path(), error.what());
}

template <class F> void RunGuarded(Component& target, std::string_view what, F&& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        LogFailure(target, what, e);
    }
}
