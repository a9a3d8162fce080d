/*
 * Reads a component's fields through its class's reflection data and turns each shortfall into a
 * line in the shared problem list. The readers go through Known, so a misspelt field is reported
 * once and then reads as empty, null or nothing. No reader stops the check: callers get back
 * whatever was there and must cope with nulls and short lists. The free functions below search an
 * object or its subtree and report nothing themselves.
 */
#include "game/SceneChecks.h"

#include "engine/anim/Animation.h"
#include "engine/core/Asset.h"
#include "engine/core/ClassInfo.h"
#include "engine/physics/Collider.h"

#include <fmt/format.h>

void SceneFields::Fail(std::string_view field, std::string_view what) const
{
    problems.Add(
        fmt::format("{} {}.{}: {}", component.Owner().Path(), component.Class().Name(), field, what));
}

const FieldInfo* SceneFields::Known(std::string_view field) const
{
    const FieldInfo* info = component.Class().FindField(field);
    if (!info)
        problems.Add(
            fmt::format("{}: {} has no field {}", component.Owner().Path(), component.Class().Name(), field));
    return info;
}

FieldValue SceneFields::Value(std::string_view field) const
{
    const FieldInfo* info = Known(field);
    return info ? info->get(component) : FieldValue{};
}

std::optional<int> SceneFields::Int(std::string_view field) const
{
    const FieldValue v = Value(field);
    // A field that holds something other than an int gives nullopt without a problem, so the
    // caller has to report that case.
    const int* i = std::get_if<int>(&v.value);
    return i ? std::optional<int>(*i) : std::nullopt;
}

FieldList SceneFields::List(std::string_view field, size_t count) const
{
    const FieldInfo* info = Known(field);
    if (!info)
        return {};
    const FieldValue v = info->get(component);
    // A value that is no list counts as an empty one: with a count of 2 it is reported as having 0
    // entries, with a count of 0 it passes.
    FieldList list = std::holds_alternative<FieldList>(v.value) ? std::get<FieldList>(v.value) : FieldList{};
    if (list.size() < count)
        Fail(field, fmt::format("has {} entries, needs {}", list.size(), count));
    return list;
}

GameObject* SceneFields::ObjectOf(const FieldValue& v)
{
    if (const auto* o = std::get_if<ObjectRef>(&v.value))
        return o->object;
    // A reference to a component stands for the object that owns it, so a field may be declared
    // either way.
    if (const auto* c = std::get_if<ComponentRef>(&v.value))
        return c->component ? &c->component->Owner() : nullptr;
    return nullptr;
}

GameObject* SceneFields::Object(std::string_view field) const
{
    const FieldInfo* info = Known(field);
    if (!info)
        return nullptr;
    GameObject* o = ObjectOf(info->get(component));
    if (!o)
        Fail(field, "is not set");
    return o;
}

std::vector<GameObject*> SceneFields::Objects(std::string_view field, size_t count) const
{
    std::vector<GameObject*> objects;
    const FieldList list = List(field, count);
    for (size_t i = 0; i < list.size(); ++i) {
        objects.push_back(ObjectOf(list[i]));
        // An entry of asset type has no object, so it stays nullptr in the result without a
        // problem. The result keeps one slot per list entry, so indexes still match the field's.
        if (!objects.back() && !std::holds_alternative<std::shared_ptr<Asset>>(list[i].value))
            Fail(field, fmt::format("entry {} is not set", i));
    }
    return objects;
}

void SceneFields::Children(std::string_view field, const GameObject* holder, size_t count) const
{
    // A null holder passes silently; reporting it is left to whoever looked it up.
    if (holder && holder->ChildCount() < count)
        Fail(field, fmt::format("{} has {} children, needs {}", holder->Path(), holder->ChildCount(), count));
}

const Component* ComponentNamed(const GameObject& object, std::string_view type)
{
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (object.ComponentAt(i).Class().Name() == type)
            return &object.ComponentAt(i);
    return nullptr;
}

void ForEachBelow(const GameObject& object, const std::function<void(const GameObject&)>& visit)
{
    visit(object);
    for (size_t i = 0; i < object.ChildCount(); ++i)
        ForEachBelow(object.Child(i), visit);
}

bool HasTaggedCollider(const GameObject& object, std::string_view tag)
{
    bool found = false;
    ForEachBelow(object, [&](const GameObject& o) {
        // Tag and collider must be on the same object; a tagged parent with a collider on its
        // child does not count.
        found = found || (o.Tag() == tag && o.GetComponent<Collider>());
    });
    return found;
}

bool PlaysClip(const GameObject& object, std::string_view clip)
{
    const Animation* animation = object.GetComponent<Animation>();
    if (!animation)
        return false;
    for (const auto& c : animation->clips)
        if (c && c->PlayName() == clip)
            return true;
    // The default clip may be missing from the list, so it is compared separately.
    return animation->default_clip && animation->default_clip->PlayName() == clip;
}
