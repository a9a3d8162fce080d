#pragma once
#include "engine/core/FieldValue.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Component;
class ClassInfo;

struct FieldInfo
{
    std::string name;
    FieldType type;
    std::function<FieldValue(const Component&)> get;
    // Throws EngineError on a wrong value. Empty for run-time state, which is only read.
    std::function<void(Component&, const FieldValue&)> set;

    bool IsState() const { return !set; }
};

struct MethodInfo
{
    std::string name;
    ArgKind arg = ArgKind::None;
    bool routine = false; // returns a Routine: calling it by name starts it
    const ClassInfo* owner = nullptr;
    std::function<Routine(Component&, const MethodArg&)> invoke;
    // Two or more arguments: an operation scripts call by name (call T.M A B);
    // scene call lists and scheduled calls cannot reach it, and `arg` is None.
    std::vector<ArgKind> args;
    std::function<void(Component&, const std::vector<MethodArg>&)> invoke_all;

    bool TakesSeveral() const { return !args.empty(); }
    std::string FullName() const;
    std::string ArgsText() const;             // "an int, a bool"
    bool Accepts(const MethodArg& arg) const; // as it is, or an int for a float
    // Checks (and widens int to float) the argument, then calls. A routine method
    // returns its routine, not started; the caller hands it to the runner.
    Routine Call(Component& target, const MethodArg& arg) const;
    // The same for an operation of several arguments: fits each, then calls.
    bool AcceptsAll(const std::vector<MethodArg>& given) const;
    void CallWith(Component& target, const std::vector<MethodArg>& given) const;
};

// What one component class exposes by name: its scene-data fields, the run-time
// state a tester may read (fields without a setter), and its callable methods, declared once in the class's
// static Bind. Built the first time the class is used, never changed afterwards, so pointers into it stay
// valid.
class ClassInfo
{
public:
    const std::string& Name() const { return name; }
    const std::vector<FieldInfo>& Fields() const { return fields; }
    const std::vector<MethodInfo>& Methods() const { return methods; }

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    // As FindMethod, but an unknown name is an EngineError naming class and method.
    const MethodInfo& Method(std::string_view method) const;

    std::unique_ptr<Component> Create() const;

private:
    template <class T> friend class Binder;
    template <class T> friend const ClassInfo& ClassOf();

    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
};

// The class's binder table, built on first use. Defined with the binder
// (engine/reflect/Binder.h), which a source that binds or adds a component class includes.
template <class T> const ClassInfo& ClassOf();

// Every component class that has been used or registered, by name; the scene
// loader creates components through it.
class ClassRegistry
{
public:
    static const ClassInfo* Find(std::string_view name);
    static void Add(const ClassInfo& info);
};

std::string_view ArgKindName(ArgKind kind);
std::string_view ArgName(const MethodArg& arg);
