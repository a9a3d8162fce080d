/*
 * Maps the first word of a script line to the function that plays it. A caller looks the word up,
 * checks the count of words after it against the row's range, then calls the row's handler with
 * the context. Handlers index ctx.args on the strength of that range, so the two must change
 * together: place takes 4 words, or 5 with YAW, and reads a[4] only at 5. Rows whose value or text
 * may hold blanks use AtLeast, and their handlers join the words again. The order of rows is also
 * the order in which they are listed to the user.
 */
#include "app/script/ScriptCommands.h"

#include "app/script/ExpectCommands.h"
#include "app/script/InputCommands.h"
#include "app/script/StateCommands.h"
#include "app/script/UntilCommands.h"

#include <algorithm>

namespace {

using namespace script;

// clang-format off
constexpr ScriptCommand kCommands[] = {
    {"wait",          "wait SECONDS",                           Exactly(1),    Wait},
    {"frames",        "frames COUNT",                           Exactly(1),    Frames},
    {"click",         "click PATH",                             Exactly(1),    Click, "a control's PATH"},
    {"hold",          "hold PATH",                              Exactly(1),    Hold, "a control's PATH"},
    {"release",       "release PATH",                           Exactly(1),    Release, "a control's PATH"},
    {"slider",        "slider PATH VALUE",                      Exactly(2),    Slider},
    {"tilt",          "tilt X",                                 Exactly(1),    Tilt},
    {"wheel",         "wheel VALUE|release",                    Exactly(1),    Wheel, "wheel VALUE or wheel release"},
    {"key",           "key NAME down|up",                       Exactly(2),    Key},
    {"place",         "place PATH X Y Z [YAW]",                 Between(4, 5), Place},
    {"call",          "call TYPE.METHOD [ARGUMENT...]",         AtLeast(1),    Call},
    {"set-pref",      "set-pref KEY VALUE",                     Exactly(2),    SetPref},
    {"set-static",    "set-static NAME VALUE",                  Exactly(2),    SetStatic},
    {"load-scene",    "load-scene NAME|BUILD_INDEX",            Exactly(1),    LoadScene},
    {"ads",           "ads init|videos|host HOW or ads close",  Between(1, 2), Ads, kAdsExpects},
    {"dump-state",    "dump-state FILE",                        Exactly(1),    DumpState},
    {"quit",          "quit",                                   AtLeast(0),    Quit},
    {"until-log",     "until-log TEXT [SECONDS]",               AtLeast(1),    UntilLog},
    {"until-active",  "until-active PATH true|false SECONDS",   Exactly(3),    UntilActive},
    {"until-field",   "until-field TYPE.FIELD VALUE SECONDS",   AtLeast(3),    UntilField},
    {"expect-log",    "expect-log TEXT",                        AtLeast(1),    ExpectLog},
    {"expect-no-log", "expect-no-log TEXT",                     AtLeast(1),    ExpectNoLog},
    {"expect-ad",     "expect-ad REQUEST [PLACEMENT]",          AtLeast(1),    ExpectAd},
    {"expect-no-ad",  "expect-no-ad REQUEST [PLACEMENT]",       AtLeast(1),    ExpectNoAd},
    {"expect-scene",  "expect-scene NAME_OR_INDEX",             Exactly(1),    ExpectScene},
    {"expect-active", "expect-active PATH true|false",          Exactly(2),    ExpectActive},
    {"expect-field",  "expect-field TYPE.FIELD VALUE",          AtLeast(2),    ExpectField},
    {"expect-static", "expect-static NAME VALUE",               AtLeast(2),    ExpectStatic},
    {"expect-pref",   "expect-pref KEY VALUE",                  AtLeast(2),    ExpectPref},
    {"expect-text",   "expect-text TEXT",                       AtLeast(1),    ExpectText},
    {"expect-speed",  "expect-speed PATH >|< KMH",              Exactly(3),    ExpectSpeed},
    {"expect-quit",   "expect-quit",                            Exactly(0),    ExpectQuit},
};
// clang-format on

} // namespace

// The span looks into a constant table with static storage, so it and the rows' string views stay
// valid for the whole run.
std::span<const ScriptCommand> ScriptCommands()
{
    return kCommands;
}

// Searches the rows from the top for an exact, case-sensitive match and gives null for an unknown
// word, so the result must be tested before use. Were two rows to share a name, the upper one
// would win. The pointer leads into the constant table: the caller does not own it and may keep
// it.
const ScriptCommand* FindScriptCommand(std::string_view name)
{
    const auto it = std::ranges::find(kCommands, name, &ScriptCommand::name);
    return it == std::end(kCommands) ? nullptr : it;
}
