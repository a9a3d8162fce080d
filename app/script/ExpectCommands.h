#pragma once

class ScriptContext;

// Expectations: each checks what the game shows or holds now, or what it logged
// or asked the ad service for since the last expectation of its kind.
namespace script {

bool ExpectLog(ScriptContext& ctx);
bool ExpectNoLog(ScriptContext& ctx);
bool ExpectAd(ScriptContext& ctx);
bool ExpectNoAd(ScriptContext& ctx);
bool ExpectScene(ScriptContext& ctx);
bool ExpectActive(ScriptContext& ctx);
bool ExpectField(ScriptContext& ctx);
bool ExpectStatic(ScriptContext& ctx);
bool ExpectPref(ScriptContext& ctx);
bool ExpectText(ScriptContext& ctx);
bool ExpectSpeed(ScriptContext& ctx);
bool ExpectQuit(ScriptContext& ctx);

} // namespace script
