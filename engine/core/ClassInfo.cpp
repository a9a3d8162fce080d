/*
 * Finds component classes and their fields and methods by name, and checks arguments before a
 * method runs. A call with at most one argument goes through Call, and one with several through
 * CallWith; both first pass what was given through Fit, which converts it or refuses it. Refusals
 * become an EngineError that says what the method takes and what it got. The registry keeps
 * pointers to class descriptions, not copies, so these must live as long as it is used.
 */
#include "engine/core/ClassInfo.h"

#include "engine/core/Component.h"
#include "engine/core/EngineError.h"

#include <algorithm>
#include <map>
#include <optional>

std::string MethodInfo::FullName() const
{
    return (owner ? owner->Name() : std::string("?")) + "." + name;
}

namespace {

// The argument as the method takes it, or nothing when it cannot take it.
std::optional<MethodArg> Fit(const MethodArg& arg, ArgKind kind)
{
    switch (kind) {
    case ArgKind::None:
        return std::holds_alternative<std::monostate>(arg) ? std::optional(arg) : std::nullopt;
    case ArgKind::Int:
    case ArgKind::Enum:
        // An enumeration value travels as a plain int; whether the number names one of its values
        // is not checked here.
        return std::holds_alternative<int>(arg) ? std::optional(arg) : std::nullopt;
    case ArgKind::Float:
        // The one conversion made: an int 2 fits a float parameter as 2.0. A float is never cut
        // down to an int.
        if (const int* i = std::get_if<int>(&arg))
            return MethodArg(static_cast<float>(*i));
        return std::holds_alternative<float>(arg) ? std::optional(arg) : std::nullopt;
    case ArgKind::Bool:
        return std::holds_alternative<bool>(arg) ? std::optional(arg) : std::nullopt;
    case ArgKind::String:
        return std::holds_alternative<std::string>(arg) ? std::optional(arg) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

bool MethodInfo::Accepts(const MethodArg& given) const
{
    return Fit(given, arg).has_value();
}

std::string MethodInfo::ArgsText() const
{
    std::string text;
    for (ArgKind kind : args)
        text += (text.empty() ? "" : ", ") + std::string(ArgKindName(kind));
    return text;
}

namespace {
// Leaves out what does not fit, so a result shorter than the list of kinds means a refusal. An int
// and a string given for a float and an int leave just one value.
std::vector<MethodArg> FitAll(const std::vector<MethodArg>& given, const std::vector<ArgKind>& kinds)
{
    std::vector<MethodArg> fitted;
    for (size_t i = 0; i < given.size() && i < kinds.size(); ++i)
        if (std::optional<MethodArg> one = Fit(given[i], kinds[i]))
            fitted.push_back(std::move(*one));
    return fitted;
}
} // namespace

bool MethodInfo::AcceptsAll(const std::vector<MethodArg>& given) const
{
    // The counts are compared first because FitAll stops at the end of the shorter list and would
    // not notice extra arguments.
    return TakesSeveral() && given.size() == args.size() && FitAll(given, args).size() == args.size();
}

void MethodInfo::CallWith(Component& target, const std::vector<MethodArg>& given) const
{
    // The converted values are what the method receives, so an int given for a float arrives as a
    // float. They may be incomplete until the check below has passed.
    const std::vector<MethodArg> fitted = FitAll(given, args);
    if (!AcceptsAll(given)) {
        std::string names;
        for (const MethodArg& a : given)
            names += (names.empty() ? "" : ", ") + std::string(ArgName(a));
        throw EngineError(FullName() + " takes " +
                          (TakesSeveral() ? ArgsText() : std::string(ArgKindName(arg))) + ", not " +
                          (names.empty() ? "nothing" : names));
    }
    invoke_all(target, fitted);
}

Routine MethodInfo::Call(Component& target, const MethodArg& arg) const
{
    // Checked first, since the single kind compared below does not describe a method that takes
    // several arguments.
    if (TakesSeveral())
        throw EngineError(FullName() + " takes " + ArgsText() + ": only a script can call it");
    const std::optional<MethodArg> fitted = Fit(arg, this->arg);
    if (!fitted)
        throw EngineError(FullName() + " takes " + std::string(ArgKindName(this->arg)) + ", not " +
                          std::string(ArgName(arg)));
    return invoke(target, *fitted);
}

const FieldInfo* ClassInfo::FindField(std::string_view field) const
{
    auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == field; });
    // Points into the class's own list, so it is good only while that list is unchanged. Null
    // means there is no such field.
    return it == fields.end() ? nullptr : &*it;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view method) const
{
    auto it =
        std::find_if(methods.begin(), methods.end(), [&](const MethodInfo& m) { return m.name == method; });
    return it == methods.end() ? nullptr : &*it;
}

// For callers that cannot go on without the method: a missing one throws, where FindMethod gives
// null.
const MethodInfo& ClassInfo::Method(std::string_view method) const
{
    if (const MethodInfo* m = FindMethod(method))
        return *m;
    throw EngineError(name + " has no method \"" + std::string(method) + "\"");
}

std::unique_ptr<Component> ClassInfo::Create() const
{
    // A class with no create function is one that cannot be made by itself.
    if (!create)
        throw EngineError(name + " is abstract and cannot be added to an object");
    return create();
}

namespace {
std::map<std::string, const ClassInfo*, std::less<>>& Classes()
{
    // Made on first use, so classes can register during static initialisation. The transparent
    // comparison lets Find search with a string_view without building a string.
    static std::map<std::string, const ClassInfo*, std::less<>> classes;
    return classes;
}
} // namespace

const ClassInfo* ClassRegistry::Find(std::string_view name)
{
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : it->second;
}

void ClassRegistry::Add(const ClassInfo& info)
{
    auto [it, added] = Classes().emplace(info.Name(), &info);
    // Adding the same description again does nothing. A different one under a taken name throws,
    // and the first stays registered.
    if (!added && it->second != &info)
        throw EngineError("two component classes are both named " + info.Name());
}

std::string_view ArgKindName(ArgKind kind)
{
    switch (kind) {
    case ArgKind::None:
        return "no argument";
    case ArgKind::Int:
        return "an int";
    case ArgKind::Float:
        return "a float";
    case ArgKind::Bool:
        return "a bool";
    case ArgKind::String:
        return "a string";
    case ArgKind::Enum:
        return "an enumeration value";
    }
    return "?";
}

std::string_view ArgName(const MethodArg& arg)
{
    // Picked by the variant's index, so the order must match the alternatives of MethodArg.
    // Enumerations have no entry, being held as ints.
    static constexpr std::string_view kNames[] = {"no argument", "an int", "a float", "a bool", "a string"};
    return kNames[arg.index()];
}
