#pragma once

class ScriptContext;

// Waits that do not guess: frames until a condition holds, failing at the limit.
// The condition is looked at again after each frame, across scene loads.
namespace script {

bool UntilLog(ScriptContext& ctx);
bool UntilActive(ScriptContext& ctx);
bool UntilField(ScriptContext& ctx);

} // namespace script
