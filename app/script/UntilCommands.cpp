/*
 * Plays the game forward until something becomes true or a time limit passes. Each handler parses
 * its words first, so a malformed line fails without playing a frame, then gives Until a condition
 * and a message. The condition is asked between frames and looks objects and components up afresh,
 * since a frame may load another scene. The log mark is shared with the other log commands and
 * moves as lines are searched.
 */
#include "app/script/UntilCommands.h"

#include "app/Session.h"
#include "app/script/ScriptContext.h"
#include "app/script/ScriptValues.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/FieldJson.h"

using nlohmann::json;

namespace script {
namespace {

// Runs frames until `holds`, or fails with `failure()` once `limit` seconds of
// the run's time have gone by.
template <class Holds, class Failure>
bool Until(ScriptContext& ctx, double limit, Holds holds, Failure failure)
{
    const double until = ctx.session.RunTime() + limit;
    // The condition is tested before the first frame, so a limit of 0 tests it once and plays
    // nothing.
    while (!holds()) {
        // The 1e-9 absorbs rounding in the summed time: sixty frames of 1/60 s may add up to just
        // under 1 and would otherwise play one more.
        if (ctx.session.RunTime() + 1e-9 >= until || ctx.session.QuitRequested())
            return ctx.Fail(failure());
        ctx.session.Frame();
    }
    return true;
}

} // namespace

// TEXT [SECONDS]: a game line containing TEXT, after the log mark; 60 s unless told.
bool UntilLog(ScriptContext& ctx)
{
    const auto& a = ctx.args;
    double limit = 60;
    size_t words = a.size();
    // A last word that is a number is the limit, unless it is the sole word: "lap 3" waits 3 s for
    // lap, while "3" waits 60 s for 3.
    if (a.size() >= 2 && ParseNumber(a.back())) {
        if (!ctx.Seconds(a.back(), limit))
            return false;
        --words;
    }
    const std::string text = ctx.Joined(0, words);
    return Until(
        ctx, limit,
        [&] {
            const std::optional<size_t> found = ctx.session.FindGameLine(ctx.log_mark, text);
            // Each line is searched once: a match at index 7 moves the mark to 8, and no match
            // moves it to the end. Waiting twice for the same text thus needs two lines.
            ctx.log_mark = found ? *found + 1 : ctx.session.GameLineCount();
            return found.has_value();
        },
        [&] { return fmt::format("no line containing \"{}\" within {:g} s", text, limit); });
}

bool UntilActive(ScriptContext& ctx)
{
    const auto& a = ctx.args;
    double limit;
    if (!ctx.Seconds(a[2], limit))
        return false;
    if (a[1] != "true" && a[1] != "false")
        return ctx.Fail("expects true or false, not " + a[1]);
    const bool wanted = a[1] == "true";
    return Until(
        ctx, limit,
        [&] {
            const GameObject* o = ctx.FindObject(a[0]);
            // A missing object counts as inactive, so waiting for false also ends when the object
            // is not there.
            return (o && o->ActiveInHierarchy()) == wanted;
        },
        [&] {
            return fmt::format("{} is not {} within {:g} s", a[0], wanted ? "active" : "inactive", limit);
        });
}

// TYPE.FIELD VALUE SECONDS: the field of the scene's first active TYPE.
bool UntilField(ScriptContext& ctx)
{
    const auto& a = ctx.args;
    double limit;
    if (!ctx.Seconds(a.back(), limit))
        return false;
    const auto dot = a[0].find('.');
    const ClassInfo* type = dot == std::string::npos ? nullptr : ClassRegistry::Find(a[0].substr(0, dot));
    const FieldInfo* field = type ? type->FindField(a[0].substr(dot + 1)) : nullptr;
    if (!field)
        return ctx.Fail("no field " + a[0]);
    // The value is what lies between the field and the limit: "Car.state in pit 5" waits up to 5 s
    // for "in pit".
    const json wanted = ValueOf(ctx.Joined(1, a.size() - 1), ctx.Quoted());
    json last = nullptr;
    return Until(
        ctx, limit,
        [&] {
            const Component* component = ScriptContext::FirstActive(ctx.CurrentScene(), *type);
            last = component ? FieldToJson(field->get(*component)) : json(nullptr);
            // The component is required as well, since last is null without one and would match a
            // wanted null.
            return component && Same(last, wanted);
        },
        [&] { return fmt::format("{} is {} after {:g} s", a[0], last.dump(), limit); });
}

} // namespace script
