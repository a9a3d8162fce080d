/*
 * Answers calls by method name: an accepted name is logged, and the award method also starts a
 * video in the ad service. Every call first passes Reach, which throws when the host is absent or
 * set to fail, so a refused call leaves nothing in the log. One static state holds the settings
 * and the log until the registered reset replaces it.
 */
#include "engine/services/HostActivity.h"

#include "engine/core/EngineError.h"
#include "engine/core/StaticState.h"
#include "engine/io/StateDump.h"
#include "engine/services/AdService.h"

#include <algorithm>
#include <array>

namespace {

struct HostState
{
    bool present = true;
    std::exception_ptr failure;
    std::vector<std::string> calls;
};

HostState& State()
{
    static HostState state;
    return state;
}

// Matched exactly, case included; a name here is only logged, so "hidebanner" leaves the ad
// service's banner as it was.
constexpr std::array<std::string_view, 9> kWithoutArgument = {
    "ADShowTable",        "ADShowNative",     "ShowCpVideoAd", "ADShowNativeCall", "ADShowQuit",
    "ADShowMoreExciting", "ADShowMobileType", "YinSiZhengCe",  "hidebanner"};

void Reach(std::string_view method)
{
    // Absence comes first: with a failure set as well, the caller still gets the EngineError.
    if (!State().present)
        throw EngineError("there is no host activity to call " + std::string(method) + " on");
    if (State().failure)
        std::rethrow_exception(State().failure);
}

} // namespace

void HostActivity::Call(std::string_view method)
{
    Reach(method);
    if (std::find(kWithoutArgument.begin(), kWithoutArgument.end(), method) == kWithoutArgument.end())
        throw EngineError("the host activity has no method " + std::string(method) + "()");
    State().calls.emplace_back(method);
}

void HostActivity::Call(std::string_view method, std::string_view argument)
{
    Reach(method);
    // The argument is not checked and goes no further than the log.
    if (method != "ADShowAward")
        throw EngineError("the host activity has no method " + std::string(method) + "(String)");
    State().calls.push_back(std::string(method) + "(" + std::string(argument) + ")");
    AdService::Instance().PlayAwardVideo();
}

void HostActivity::Register()
{
    StaticState::Register([] { State() = HostState{}; });
    StateDump::AddSection("host_activity", [] { return nlohmann::json(State().calls); });
}

void HostActivity::SetPresent(bool present)
{
    State().present = present;
}

void HostActivity::SetFailure(std::exception_ptr failure)
{
    State().failure = std::move(failure);
}

const std::vector<std::string>& HostActivity::Calls()
{
    return State().calls;
}
