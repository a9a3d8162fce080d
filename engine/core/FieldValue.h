#pragma once
#include "engine/core/Asset.h"
#include "engine/core/Color.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class GameObject;
class Component;

// One value of a component's scene-data field, independent of the C++ type that
// holds it. The scene loader writes fields through it and Instantiate copies them
// through it, re-pointing references into the copied tree.

// A reference in transit between scene data and a field: good only for the read
// or write that made it; fields themselves hold handles.
struct ObjectRef
{
    GameObject* object = nullptr;
};

struct ComponentRef
{
    Component* component = nullptr;
};

// The argument of a method called by name: none, or one int, float, bool or
// string (enums travel as int).
using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;

// One call of a UI event as scene data spells it: a method of the first component
// of a class on a target object, with a fixed argument or, when `dynamic`, the
// event's own value (a slider's new value).
struct CallSpec
{
    ObjectRef target;
    std::string component;
    std::string method;
    MethodArg arg;
    bool dynamic = false;
};
using CallSpecs = std::vector<CallSpec>;

struct FieldValue;
using FieldList = std::vector<FieldValue>;

struct FieldValue
{
    using Variant =
        std::variant<std::monostate, int, float, bool, std::string, glm::vec2, glm::vec3, glm::vec4, Color,
                     ObjectRef, ComponentRef, std::shared_ptr<Asset>, CallSpecs, FieldList>;
    Variant value;
};

enum class FieldKind
{
    Int,
    Float,
    Bool,
    String,
    Enum,
    Vec2,
    Vec3,
    Vec4,
    Color,
    Object,
    Component,
    Asset,
    Calls,
    Array
};

struct FieldType
{
    FieldType(FieldKind kind, FieldKind element = FieldKind::Int, std::string target = {})
        : kind(kind), element(element), target(std::move(target))
    {
    }

    FieldKind kind;
    FieldKind element = FieldKind::Int; // for arrays: what each entry holds
    std::string target;                 // for component and asset references: the class name
};

enum class ArgKind
{
    None,
    Int,
    Float,
    Bool,
    String,
    Enum
};
