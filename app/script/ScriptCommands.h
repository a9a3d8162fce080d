#pragma once
#include <cstddef>
#include <limits>
#include <span>
#include <string_view>

class ScriptContext;

// How many words a command takes after its name.
struct ScriptArgs
{
    size_t min, max;
};
constexpr ScriptArgs Exactly(size_t n)
{
    return {n, n};
}
constexpr ScriptArgs Between(size_t min, size_t max)
{
    return {min, max};
}
constexpr ScriptArgs AtLeast(size_t n)
{
    return {n, std::numeric_limits<size_t>::max()};
}

// One row of the script commands' table. The runner checks the count of words
// before the handler runs, and fails with "expects " and the usage, or the
// wording given, when it does not fit.
struct ScriptCommand
{
    std::string_view name;
    std::string_view usage; // as `roadcrew --help` lists it
    ScriptArgs args;
    bool (*run)(ScriptContext&);
    std::string_view expects = {}; // the count error's wording, where it is not the usage
};

// Every command a script may use, in the order --help lists them.
std::span<const ScriptCommand> ScriptCommands();
const ScriptCommand* FindScriptCommand(std::string_view name);
