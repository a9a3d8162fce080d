/*
 * Gives command handlers their shared checks, look-ups and ways to advance the game. Words are
 * parsed and range-checked here, paths and types are resolved in the scene of the moment, and a
 * check that does not hold goes through Fail. Post and Frames pass events and time on to the
 * session. The marks, the quit flag and the failure text are references, so what a handler writes
 * there outlives the context.
 */
#include "app/script/ScriptContext.h"

#include "app/Session.h"
#include "app/script/ScriptValues.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Scene.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>

using nlohmann::json;

ScriptContext::ScriptContext(Session& session, const std::string& script_name, const ScriptLine& line,
                             std::string& failure, size_t& log_mark, size_t& ad_mark, bool& quit)
    : session(session), line(line), args(line.args), log_mark(log_mark), ad_mark(ad_mark), quit(quit),
      script_name(script_name), failure(failure)
{
}

bool ScriptContext::Fail(const std::string& what)
{
    // A line can be long (a 400 KB argument): it is named by its number, shown cut.
    const std::string shown = line.text.size() > 80 ? line.text.substr(0, 77) + "..." : line.text;
    failure = script_name + ":" + std::to_string(line.number) + ": " + shown + ": " + what;
    return false;
}

Scene& ScriptContext::CurrentScene()
{
    return session.GetEngine().Scene();
}

bool ScriptContext::Quoted() const
{
    // Words have lost their quotes by now, so the whole line is searched: one quoted word makes
    // the answer true for the others too.
    return line.text.find('"') != std::string::npos;
}

std::string ScriptContext::Joined(size_t from, size_t to) const
{
    std::string text;
    for (size_t i = from; i < to; ++i)
        text += (i > from ? " " : "") + args[i];
    return text;
}

json ScriptContext::ExpectedValue(size_t from) const
{
    return script::ValueOf(Joined(from), Quoted());
}

bool ScriptContext::Number(const std::string& text, double& out)
{
    if (auto n = script::ParseNumber(text)) {
        out = *n;
        return true;
    }
    return Fail("\"" + text + "\" is not a number");
}

bool ScriptContext::Number(const std::string& text, float& out)
{
    double value;
    if (!Number(text, value))
        return false;
    // Checked while still a double: 1e39 is finite there but has no float to convert to.
    if (std::abs(value) > std::numeric_limits<float>::max())
        return Fail("\"" + text + "\" is beyond a float's range");
    out = static_cast<float>(value);
    return true;
}

bool ScriptContext::Seconds(const std::string& text, double& out)
{
    if (!Number(text, out))
        return false;
    if (out < 0 || out > kMaxSeconds)
        return Fail(fmt::format("expects 0 to {:g} seconds, not {}", kMaxSeconds, text));
    return true;
}

bool ScriptContext::FrameCount(const std::string& text, long& out)
{
    double count;
    if (!Number(text, count))
        return false;
    const long most = std::lround(kMaxSeconds / session.FrameSeconds());
    // At 1/60 s a frame the most is 86400 * 60 = 5184000. Comparing as doubles comes before
    // lround, whose result is unspecified for a number too large for a long.
    if (count < 0 || count > static_cast<double>(most))
        return Fail(fmt::format("expects 0 to {} frames, not {}", most, text));
    out = std::lround(count);
    return true;
}

GameObject* ScriptContext::FindObject(const std::string& path)
{
    return CurrentScene().FindPath(path);
}

bool ScriptContext::ObjectAt(const std::string& path, GameObject*& out)
{
    out = FindObject(path);
    if (!out)
        return Fail("no object at " + path + " in scene \"" + CurrentScene().Name() + "\"");
    return true;
}

bool ScriptContext::ComponentOf(const std::string& dotted, Component*& out, std::string& member)
{
    // Split at the first dot, so Car.speed gives Car and speed. The member is not looked up here;
    // that is left to the caller.
    const auto dot = dotted.find('.');
    if (dot == std::string::npos)
        return Fail("expects TYPE.NAME, not " + dotted);
    const std::string type_name = dotted.substr(0, dot);
    member = dotted.substr(dot + 1);
    const ClassInfo* type = ClassRegistry::Find(type_name);
    if (!type)
        return Fail("unknown component type \"" + type_name + "\"");
    Scene& scene = CurrentScene();
    out = FirstActive(scene, *type);
    if (!out)
        return Fail("no active " + type_name + " in scene \"" + scene.Name() + "\"");
    return true;
}

bool ScriptContext::Post(std::function<void()> event)
{
    session.GetEngine().PostInput(std::move(event));
    // The frame delivers the event before the command returns. The true below says nothing of what
    // the event did, so a handler must make its checks before posting.
    Frames(1);
    return true;
}

void ScriptContext::Frames(long count)
{
    // Quit is asked before each frame: if the third of ten requests it, the other seven are not
    // played.
    for (long i = 0; i < count && !session.QuitRequested(); ++i)
        session.Frame();
}

Component* ScriptContext::FirstActive(Scene& scene, const ClassInfo& type)
{
    Component* found = nullptr;
    scene.ForEachObject([&](GameObject& o) {
        // The visit goes on after a match, so this test keeps the first one from being replaced.
        if (found || !o.ActiveInHierarchy())
            return;
        // Classes are compared by the address of their ClassInfo, not by name.
        for (size_t i = 0; i < o.ComponentCount() && !found; ++i)
            if (&o.ComponentAt(i).Class() == &type && o.ComponentAt(i).Enabled())
                found = &o.ComponentAt(i);
    });
    return found;
}
