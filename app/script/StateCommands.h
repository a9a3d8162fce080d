#pragma once

class ScriptContext;

// Commands that reach into the game's state: bound methods, preferences,
// process-wide values, scene loads, the ad stand-ins, state dumps, quitting.
namespace script {

// The wording of every wrong `ads` line, a count that does not fit included.
inline constexpr const char* kAdsExpects =
    "ads init succeed|never, ads videos complete|at-once|never, ads host present|absent or ads close";

bool Call(ScriptContext& ctx);
bool SetPref(ScriptContext& ctx);
bool SetStatic(ScriptContext& ctx);
bool LoadScene(ScriptContext& ctx);
bool Ads(ScriptContext& ctx);
bool DumpState(ScriptContext& ctx);
bool Quit(ScriptContext& ctx);

} // namespace script
