/*
 * Carries out the script's expectations: each compares the words of its script line with what the
 * game has logged, requested, shown or stored, and returns true when they agree. Otherwise it
 * fails through the context with a message, in many cases giving what was found instead. The log
 * and ad checks also move a mark kept in the context, so the order of those lines in a script
 * matters. The others look at the present state and move no mark. Arguments are read by position
 * without a count check, so they must be present before a check is called.
 */
#include "app/script/ExpectCommands.h"

#include "app/Session.h"
#include "app/script/ScriptContext.h"
#include "app/script/ScriptValues.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Controls.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/io/FieldJson.h"
#include "engine/io/Preferences.h"
#include "engine/physics/VehicleController.h"
#include "engine/services/AdService.h"

#include <optional>

using nlohmann::json;

namespace script {
namespace {

bool Line(ScriptContext& ctx, bool wanted)
{
    const std::string text = ctx.Joined();
    const bool seen = ctx.session.FindGameLine(ctx.log_mark, text).has_value();
    ctx.log_mark = ctx.session.GameLineCount();
    if (wanted && !seen)
        return ctx.Fail("no line containing \"" + text + "\" since the last expectation");
    if (!wanted && seen)
        return ctx.Fail("a line contains \"" + text + "\"");
    return true;
}

// A request to the ad service since the last ad expectation met: its kind
// ("interstitial", "load video", "banner", "initialise with consent"...) and,
// when given, its placement.
bool Request(ScriptContext& ctx, bool wanted)
{
    const auto& a = ctx.args;
    std::optional<int> placement;
    size_t words = a.size();
    // A whole number at the end is the placement, and the words before it are the kind: "load
    // video 3" asks for "load video" at placement 3. A lone number stays the kind, so that is
    // never empty because of this step.
    if (a.size() >= 2 && IsIntegral(a.back()))
        placement = std::stoi(a.back()), --words;
    const std::string what = ctx.Joined(0, words);
    const auto& requests = AdService::Instance().Requests();
    bool seen = false;
    // Held to the list's size, so a mark beyond the end searches nothing instead of reading
    // outside the list.
    size_t i = std::min(ctx.ad_mark, requests.size());
    // The step past an entry still runs after a match, so i ends one after it: a match at index 3
    // leaves 4. Without a match it ends at the size. With no placement given, a request of the
    // right kind matches whatever its placement.
    for (; i < requests.size() && !seen; ++i)
        seen = requests[i].what == what && (!placement || requests[i].placement == placement);
    // Expectations met in turn: the next looks after the request this one found.
    ctx.ad_mark = wanted ? i : requests.size();
    std::string shown = what;
    if (placement)
        shown.append(" ").append(std::to_string(*placement));
    if (wanted && !seen)
        return ctx.Fail("no \"" + shown + "\" request to the ad service since the last ad expectation");
    if (!wanted && seen)
        return ctx.Fail("the ad service was asked for \"" + shown + "\"");
    return true;
}

// Shared ending of the field, static and preference checks: argument 0 named the value, and the
// expected one is read from argument 1. Each caller turns its value into JSON first, so one
// comparison and one message serve all types.
bool Found(ScriptContext& ctx, const json& found)
{
    if (!Same(found, ctx.ExpectedValue(1)))
        return ctx.Fail("it is " + found.dump());
    return true;
}

} // namespace

bool ExpectLog(ScriptContext& ctx)
{
    return Line(ctx, true);
}

bool ExpectNoLog(ScriptContext& ctx)
{
    return Line(ctx, false);
}

bool ExpectAd(ScriptContext& ctx)
{
    return Request(ctx, true);
}

bool ExpectNoAd(ScriptContext& ctx)
{
    return Request(ctx, false);
}

bool ExpectScene(ScriptContext& ctx)
{
    const std::string& wanted = ctx.args[0];
    const Scene& scene = ctx.CurrentScene();
    // A whole number is compared with the build index only, so a scene whose name is itself a
    // number cannot be asked for by name.
    const bool holds = IsIntegral(wanted) ? scene.BuildIndex() == std::stoi(wanted) : scene.Name() == wanted;
    if (!holds)
        return ctx.Fail("the scene is \"" + scene.Name() + "\" (build index " +
                        std::to_string(scene.BuildIndex()) + ")");
    return true;
}

bool ExpectActive(ScriptContext& ctx)
{
    const auto& a = ctx.args;
    GameObject* o = nullptr;
    if (!ctx.ObjectAt(a[0], o))
        return false;
    // Checked before the comparison below, where anything but "true" would otherwise count as
    // false and a misspelt "True" could pass for an inactive object.
    if (a[1] != "true" && a[1] != "false")
        return ctx.Fail("expects true or false, not " + a[1]);
    if (o->ActiveInHierarchy() != (a[1] == "true"))
        return ctx.Fail(a[0] + std::string(o->ActiveInHierarchy() ? " is active" : " is inactive"));
    return true;
}

bool ExpectField(ScriptContext& ctx)
{
    Component* component;
    std::string field_name;
    if (!ctx.ComponentOf(ctx.args[0], component, field_name))
        return false;
    const FieldInfo* field = component->Class().FindField(field_name);
    if (!field)
        return ctx.Fail(component->Class().Name() + " has no field \"" + field_name + "\"");
    // The field is read through its class description, so a field that FindField does not know
    // cannot be checked.
    return Found(ctx, FieldToJson(field->get(*component)));
}

bool ExpectStatic(ScriptContext& ctx)
{
    const std::optional<FieldValue> value = StaticState::Read(ctx.args[0]);
    if (!value)
        return ctx.Fail("no process-wide value is named " + ctx.args[0]);
    return Found(ctx, FieldToJson(*value));
}

bool ExpectPref(ScriptContext& ctx)
{
    const auto& all = Preferences::All();
    auto it = all.find(ctx.args[0]);
    // A key that was never stored fails here and is not compared as an empty or zero value.
    if (it == all.end())
        return ctx.Fail("no preference is stored under " + ctx.args[0]);
    json found;
    // The stored value is a variant; visiting it gives the JSON the type actually held, such as a
    // number or a string.
    std::visit([&](const auto& v) { found = v; }, it->second);
    return Found(ctx, found);
}

bool ExpectText(ScriptContext& ctx)
{
    const std::string text = ctx.Joined();
    bool seen = false;
    std::vector<std::string> shown;
    // Goes through the whole scene even after a match, gathering what each visible label shows for
    // the failure message. The text must equal a label's entire text, unlike a log line, where a
    // part is enough.
    ctx.CurrentScene().ForEachObject([&](GameObject& o) {
        if (!o.ActiveInHierarchy())
            return;
        // An object may hold several labels, and a disabled one does not count even on an active
        // object.
        for (size_t i = 0; i < o.ComponentCount(); ++i)
            if (auto* label = dynamic_cast<const TextDisplay*>(&o.ComponentAt(i));
                label && o.ComponentAt(i).Enabled()) {
                seen = seen || label->DisplayedText() == text;
                shown.emplace_back(label->DisplayedText());
            }
    });
    if (!seen) {
        std::string list;
        for (const std::string& s : shown)
            list += (list.empty() ? "" : ", ") + ("\"" + s + "\"");
        return ctx.Fail("no active label shows it" + (list.empty() ? "" : " (they show " + list + ")"));
    }
    return true;
}

// PATH > KMH or PATH < KMH: the vehicle at PATH, by its signed speed.
bool ExpectSpeed(ScriptContext& ctx)
{
    const auto& a = ctx.args;
    GameObject* o = nullptr;
    double limit;
    // The limit has no value until Number sets it, so nothing may use it before this test has
    // passed.
    if (!ctx.ObjectAt(a[0], o) || !ctx.Number(a[2], limit))
        return false;
    const VehicleController* vehicle = o->GetComponent<VehicleController>();
    if (!vehicle)
        return ctx.Fail(a[0] + " is not a vehicle");
    if (a[1] != ">" && a[1] != "<")
        return ctx.Fail("expects > or <, not " + a[1]);
    const float speed = vehicle->Speed();
    // Both comparisons are strict: at exactly 30, neither "> 30" nor "< 30" holds. Since the speed
    // is signed, a vehicle at -12 meets "< 5". Negating the wanted comparison also makes a speed
    // that is not a number fail both ways.
    if (a[1] == ">" ? !(speed > limit) : !(speed < limit))
        return ctx.Fail("its speed is " + std::to_string(speed) + " km/h");
    return true;
}

// The game asked to quit: the runner plays this line after the quit, and no other.
bool ExpectQuit(ScriptContext& ctx)
{
    if (!ctx.session.GameQuit())
        return ctx.Fail("the game has not quit");
    return true;
}

} // namespace script
