/*
 * Changes or saves the game's state directly, without going through the player's controls. Words
 * are turned into typed values by ValueOf and checked against what the target accepts. Method
 * calls, scene loads and closing an ad are then posted and take one frame; preferences,
 * process-wide values and the ad settings are written at once and run none. Quitting merely raises
 * the runner's flag.
 */
#include "app/script/StateCommands.h"

#include "app/Session.h"
#include "app/script/ScriptContext.h"
#include "app/script/ScriptValues.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Guard.h"
#include "engine/core/StaticState.h"
#include "engine/io/FieldJson.h"
#include "engine/io/Preferences.h"
#include "engine/io/StateDump.h"
#include "engine/services/AdService.h"
#include "engine/services/HostActivity.h"

#include <fstream>

using nlohmann::json;

namespace script {

bool Call(ScriptContext& ctx)
{
    const auto& a = ctx.args;
    Component* component;
    std::string method_name;
    if (!ctx.ComponentOf(a[0], component, method_name))
        return false;
    const MethodInfo* method = component->Class().FindMethod(method_name);
    if (!method)
        return ctx.Fail(component->Class().Name() + " has no method \"" + method_name + "\"");
    // Two or more arguments come this way even for a method that takes one, so that the mismatch
    // is reported with the types given.
    if (method->TakesSeveral() || a.size() > 2) {
        // Each argument a word of its own: a number, true or false, or a string.
        std::vector<MethodArg> args;
        for (size_t i = 1; i < a.size(); ++i)
            args.push_back(ArgFromJson(ValueOf(a[i], false)));
        if (!method->AcceptsAll(args)) {
            std::string given;
            for (const MethodArg& arg : args)
                given += (given.empty() ? "" : ", ") + std::string(ArgName(arg));
            return ctx.Fail(method->FullName() + " takes " +
                            (method->TakesSeveral() ? method->ArgsText() : "one argument at most") +
                            ", not " + given);
        }
        // The component may be gone by the time the event runs, so a handle is captured and asked
        // again there.
        Handle<Component> target = component;
        return ctx.Post([target, method, args] {
            if (Component* t = target.Get())
                RunGuarded(*t, method->name, [&] { method->CallWith(*t, args); });
        });
    }
    // With no argument on the line this keeps its default value, and Accepts decides whether the
    // method can be called that way.
    MethodArg arg;
    if (a.size() == 2)
        arg = ArgFromJson(ValueOf(a[1], ctx.Quoted()));
    if (!method->Accepts(arg))
        return ctx.Fail(method->FullName() + " takes " + std::string(ArgKindName(method->arg)) + ", not " +
                        std::string(ArgName(arg)));
    Handle<Component> target = component;
    return ctx.Post([target, method, arg] {
        if (Component* t = target.Get())
            t->Call(*method, arg);
    });
}

bool SetPref(ScriptContext& ctx)
{
    const auto& a = ctx.args;
    const json value = ValueOf(a[1], ctx.Quoted());
    // Integers are tested first because is_number holds for them too. So 3 is stored as an int,
    // 2.5 as a float, and true or a quoted "3" as a string, taken from the word itself.
    if (value.is_number_integer())
        Preferences::SetInt(a[0], value.get<int>());
    else if (value.is_number())
        Preferences::SetFloat(a[0], value.get<float>());
    else
        Preferences::SetString(a[0], a[1]);
    return true;
}

bool SetStatic(ScriptContext& ctx)
{
    const auto& a = ctx.args;
    const MethodArg arg = ArgFromJson(ValueOf(a[1], ctx.Quoted()));
    // Carries over whichever alternative the argument holds, with its type unchanged.
    const FieldValue value{std::visit([](const auto& v) -> FieldValue::Variant { return v; }, arg)};
    // The value is read back and compared as JSON, so a write that stored something other than
    // what was asked counts as a failure. Read is dereferenced only once Write has succeeded.
    if (!StaticState::Write(a[0], value) || FieldToJson(*StaticState::Read(a[0])) != FieldToJson(value))
        return ctx.Fail("no process-wide value named " + a[0] + " takes " + a[1]);
    return true;
}

// NAME or BUILD_INDEX: loaded as the game would, at the end of a frame.
bool LoadScene(ScriptContext& ctx)
{
    const auto& a = ctx.args;
    SceneManager& scenes = ctx.session.Scenes();
    // Digits are taken as a build index, anything else as a name. Both results pass the same range
    // check: with four scenes in the list, 0 to 3 are accepted.
    const int build_index = IsIntegral(a[0]) ? std::stoi(a[0]) : scenes.IndexOf(a[0]);
    if (build_index < 0 || build_index >= static_cast<int>(scenes.BuildList().size()))
        return ctx.Fail("no scene " + a[0] + " in the build list");
    ctx.Post([build_index] { SceneManager::LoadScene(build_index); });
    // The load took effect at the end of that frame: what came before was the old scene's.
    ctx.log_mark = ctx.session.GameLineCount();
    return true;
}

// How the ad stand-ins answer: ads init succeed|never, ads videos
// complete|at-once|never, ads host present|absent, and ads close for the ad on screen.
bool Ads(ScriptContext& ctx)
{
    const auto& a = ctx.args;
    AdService& ads = AdService::Instance();
    // A missing second word becomes empty text, which matches no setting below, so "ads init"
    // alone ends in the failure at the bottom.
    const std::string what = a[0], how = a.size() == 2 ? a[1] : "";
    // The count is part of the test: close followed by another word is refused.
    if (a.size() == 1 && what == "close")
        return ctx.Post([] { AdService::Instance().Close(); });
    if (what == "init" && (how == "succeed" || how == "never")) {
        ads.SetInitialising(how == "succeed" ? AdService::Initialising::Succeeds
                                             : AdService::Initialising::Never);
        return true;
    }
    if (what == "videos" && (how == "complete" || how == "at-once" || how == "never")) {
        ads.SetVideos(how == "complete"  ? AdService::Videos::Complete
                      : how == "at-once" ? AdService::Videos::AtOnce
                                         : AdService::Videos::Never);
        return true;
    }
    if (what == "host" && (how == "present" || how == "absent")) {
        HostActivity::SetPresent(how == "present");
        return true;
    }
    return ctx.Fail(std::string("expects ") + kAdsExpects);
}

bool DumpState(ScriptContext& ctx)
{
    const std::string& file = ctx.args[0];
    std::ofstream out(file);
    // Replaces what the file held. If it could not be opened the stream is already in a failed
    // state, so this writes nothing and the test below reports it.
    out << StateDump::Take(ctx.session.GetEngine()).dump(2) << "\n";
    if (!out)
        return ctx.Fail("cannot write " + file);
    return true;
}

bool Quit(ScriptContext& ctx)
{
    // No frame is run here; the flag belongs to the runner, which sees it through the reference.
    ctx.quit = true;
    return true;
}

} // namespace script
