#include "app/script/ScriptCommands.h"

#include "app/script/ExpectCommands.h"
#include "app/script/InputCommands.h"
#include "app/script/StateCommands.h"
#include "app/script/UntilCommands.h"

#include <algorithm>
#include <array>

namespace {

using namespace script;

// clang-format off
constexpr std::array kCommands{
    ScriptCommand{"wait",          "wait SECONDS",                        Exactly(1),    Wait},
    ScriptCommand{"frames",        "frames COUNT",                        Exactly(1),    Frames},
    ScriptCommand{"click",         "click PATH",                          Exactly(1),    Click,   "a control's PATH"},
    ScriptCommand{"hold",          "hold PATH",                           Exactly(1),    Hold,    "a control's PATH"},
    ScriptCommand{"release",       "release PATH",                        Exactly(1),    Release, "a control's PATH"},
    ScriptCommand{"slider",        "slider PATH VALUE",                   Exactly(2),    Slider},
    ScriptCommand{"tilt",          "tilt X",                              Exactly(1),    Tilt},
    ScriptCommand{"wheel",         "wheel VALUE|release",                 Exactly(1),    Wheel,   "wheel VALUE or wheel release"},
    ScriptCommand{"key",           "key NAME down|up",                    Exactly(2),    Key},
    ScriptCommand{"place",         "place PATH X Y Z [YAW]",              Between(4, 5), Place},
    ScriptCommand{"call",          "call TYPE.METHOD [ARGUMENT...]",      AtLeast(1),    Call},
    ScriptCommand{"set-pref",      "set-pref KEY VALUE",                  Exactly(2),    SetPref},
    ScriptCommand{"set-static",    "set-static NAME VALUE",               Exactly(2),    SetStatic},
    ScriptCommand{"load-scene",    "load-scene NAME|BUILD_INDEX",         Exactly(1),    LoadScene},
    ScriptCommand{"ads",           "ads init|videos|host HOW or ads close", Between(1, 2), Ads, kAdsExpects},
    ScriptCommand{"dump-state",    "dump-state FILE",                     Exactly(1),    DumpState},
    ScriptCommand{"quit",          "quit",                                AtLeast(0),    Quit},
    ScriptCommand{"until-log",     "until-log TEXT [SECONDS]",            AtLeast(1),    UntilLog},
    ScriptCommand{"until-active",  "until-active PATH true|false SECONDS", Exactly(3),   UntilActive},
    ScriptCommand{"until-field",   "until-field TYPE.FIELD VALUE SECONDS", AtLeast(3),   UntilField},
    ScriptCommand{"expect-log",    "expect-log TEXT",                     AtLeast(1),    ExpectLog},
    ScriptCommand{"expect-no-log", "expect-no-log TEXT",                  AtLeast(1),    ExpectNoLog},
    ScriptCommand{"expect-ad",     "expect-ad REQUEST [PLACEMENT]",       AtLeast(1),    ExpectAd},
    ScriptCommand{"expect-no-ad",  "expect-no-ad REQUEST [PLACEMENT]",    AtLeast(1),    ExpectNoAd},
    ScriptCommand{"expect-scene",  "expect-scene NAME_OR_INDEX",          Exactly(1),    ExpectScene},
    ScriptCommand{"expect-active", "expect-active PATH true|false",       Exactly(2),    ExpectActive},
    ScriptCommand{"expect-field",  "expect-field TYPE.FIELD VALUE",       AtLeast(2),    ExpectField},
    ScriptCommand{"expect-static", "expect-static NAME VALUE",            AtLeast(2),    ExpectStatic},
    ScriptCommand{"expect-pref",   "expect-pref KEY VALUE",               AtLeast(2),    ExpectPref},
    ScriptCommand{"expect-text",   "expect-text TEXT",                    AtLeast(1),    ExpectText},
    ScriptCommand{"expect-speed",  "expect-speed PATH >|< KMH",           Exactly(3),    ExpectSpeed},
};
// clang-format on

} // namespace

std::span<const ScriptCommand> ScriptCommands()
{
    return kCommands;
}

const ScriptCommand* FindScriptCommand(std::string_view name)
{
    const auto it = std::find_if(kCommands.begin(), kCommands.end(), [&](const ScriptCommand& c) { return c.name == name; });
    return it == kCommands.end() ? nullptr : &*it;
}
