#pragma once

class ScriptContext;

// Commands that play time and input: frames, the pointer, the sliders, the tilt,
// the wheel, the keys, and putting an object somewhere.
namespace script {

bool Wait(ScriptContext& ctx);
bool Frames(ScriptContext& ctx);
bool Click(ScriptContext& ctx);
bool Hold(ScriptContext& ctx);
bool Release(ScriptContext& ctx);
bool Slider(ScriptContext& ctx);
bool Tilt(ScriptContext& ctx);
bool Wheel(ScriptContext& ctx);
bool Key(ScriptContext& ctx);
bool Place(ScriptContext& ctx);

} // namespace script
