#pragma once
#include "engine/core/GameObject.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class ClassInfo;
class Component;
class Scene;
class Session;

// One line of a script, split into words.
struct ScriptLine
{
    int number;
    std::string text; // as written, without the comment
    std::string command;
    std::vector<std::string> args; // quotes removed
};

// What a script command works with: the session, the line being played, the
// runner's marks, and the checks the commands share. A check that does not hold
// writes the failure, naming the line, and returns false, so a command reads as
// `if (!ctx.Number(ctx.args[0], seconds)) return false;`.
class ScriptContext
{
public:
    static constexpr double kMaxSeconds = 24 * 60 * 60;

    ScriptContext(Session& session, const std::string& script_name, const ScriptLine& line,
                  std::string& failure, size_t& log_mark, size_t& ad_mark, bool& quit);

    Session& session;
    const ScriptLine& line;
    const std::vector<std::string>& args;
    size_t& log_mark; // expectations look at the session's game lines from here on
    size_t& ad_mark;  // and at the ad service's requests from here on
    bool& quit;

    // Always false, so a command can `return ctx.Fail(...)`.
    bool Fail(const std::string& what);

    // The scene now: a command that runs frames may have crossed a scene load.
    Scene& CurrentScene();
    // Whether the line as written quotes anything: "3" is then text, not a number.
    bool Quoted() const;
    // The arguments from `from` up to, not including, `to`, joined by blanks.
    std::string Joined(size_t from, size_t to) const;
    std::string Joined(size_t from = 0) const { return Joined(from, args.size()); }
    // The arguments from `from` on, read as one value to compare with.
    nlohmann::json ExpectedValue(size_t from) const;

    bool Number(const std::string& text, double& out);
    // A number for a float: beyond a float's range is refused, never made infinite.
    bool Number(const std::string& text, float& out);
    // How long a command may play on: 0 up to a day of game time (kMaxSeconds),
    // or that day's frames at the session's rate, so none rounds to nothing or
    // runs for ever.
    bool Seconds(const std::string& text, double& out);
    bool FrameCount(const std::string& text, long& out);
    // Every path a script names is looked up here: in the scene now, inactive
    // objects too, spelt as dump-state writes it ("/Road/OldRoad#2" for the
    // second OldRoad). Nothing when there is no such object.
    GameObject* FindObject(const std::string& path);
    bool ObjectAt(const std::string& path, GameObject*& out);
    // A control the pointer can reach: on an active object, taking this input.
    template <class Control> bool ControlAt(const std::string& path, GameObject*& object, Control*& out);
    // TYPE.MEMBER: the scene's first active TYPE, and MEMBER.
    bool ComponentOf(const std::string& dotted, Component*& out, std::string& member);

    // Input reaches the game in the next frame's input phase, as a pointer's would.
    bool Post(std::function<void()> event);
    void Frames(long count);

    // The first component of class `type`, in look-up order, that is enabled on
    // an active object.
    static Component* FirstActive(Scene& scene, const ClassInfo& type);

private:
    const std::string& script_name;
    std::string& failure;
};

template <class Control>
bool ScriptContext::ControlAt(const std::string& path, GameObject*& object, Control*& out)
{
    if (!ObjectAt(path, object))
        return false;
    if (!object->ActiveInHierarchy())
        return Fail(path + " is inactive");
    out = object->GetComponent<Control>();
    if (!out)
        return Fail(path + " has no control that takes this input");
    return true;
}
