#pragma once
#include <exception>
#include <string>
#include <string_view>
#include <vector>

// Our stand-in for the host activity of the app's native part, reached by method
// name with no argument or one string. It knows the ten ad methods the game
// calls; "ADShowAward" plays a rewarded ad and then raises the ad service's
// rewarded-video-completed event (that is how "Watch" and "unlock" are paid).
// Any other name is an EngineError, as is every call when the run has no host
// activity (SetPresent(false)), as on a desktop build. A host that breaks down
// in its own way (SetFailure) throws what it throws from every call.
class HostActivity
{
public:
    static void Call(std::string_view method);
    static void Call(std::string_view method, std::string_view argument);
    static void Register(); // its reset and state-dump section; once a process
    static void SetPresent(bool present);
    static void SetFailure(std::exception_ptr failure); // null: calls work again
    static const std::vector<std::string>& Calls();     // "ADShowAward(unlock)", ...
};
