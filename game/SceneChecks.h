#pragma once
#include "engine/core/FieldValue.h"
#include "engine/core/GameObject.h"
#include "engine/io/SceneLoader.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

struct FieldInfo;

// What the components' own scene checks (their CheckScene, beside their Bind)
// share: scene data read by field name, so every shortfall names the field as the
// scene file spells it, and a few looks at the objects below.

// One component's scene data, read by field name, with every shortfall
// reported as "PATH Class.field: what is wrong". A field the class does not
// have is a slip in the check itself, and says so rather than reading as empty.
class SceneFields
{
public:
    SceneFields(const Component& component, SceneProblems& problems)
        : component(component), problems(problems)
    {
    }

    void Fail(std::string_view field, std::string_view what) const;

    FieldValue Value(std::string_view field) const;
    std::optional<int> Int(std::string_view field) const;

    // The list, after checking it has at least `count` entries.
    FieldList List(std::string_view field, size_t count) const;

    static GameObject* ObjectOf(const FieldValue& v);

    // The object the field points to, or a problem saying it is not set.
    GameObject* Object(std::string_view field) const;

    // Every entry set; returns the objects (nullptr where unset).
    std::vector<GameObject*> Objects(std::string_view field, size_t count) const;

    // `field` only names the problem: the holder may be found some other way.
    void Children(std::string_view field, const GameObject* holder, size_t count) const;

private:
    // The field, or nothing after a problem saying the class has no such field.
    const FieldInfo* Known(std::string_view field) const;

    const Component& component;
    SceneProblems& problems;
};

// The object's first component of the class named `type`.
const Component* ComponentNamed(const GameObject& object, std::string_view type);

// The object and everything below it, depth first.
void ForEachBelow(const GameObject& object, const std::function<void(const GameObject&)>& visit);

bool HasTaggedCollider(const GameObject& object, std::string_view tag);

// The object's animation has the clip, among its clips or as its default.
bool PlaysClip(const GameObject& object, std::string_view clip);
