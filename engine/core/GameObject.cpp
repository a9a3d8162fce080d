/*
 * Keeps the tree of scene objects, in which a parent owns its children and the scene owns the
 * roots, so a move hands one unique_ptr from list to list. SetParent does this through Detach and
 * Attach, which also keep the parent and scene pointers in step with the lists. Structural changes
 * are reported to the scene, and changes that may alter what is active go on to the engine's
 * refresh. Path writes an object's place as names with "#N" for namesakes, and FindChild reads
 * that spelling back through Named.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <charconv>

namespace {

// 1 for the first object of its name among `siblings`, 2 for the second...; 1 for
// one that is in no list for the moment (being moved or freed).
size_t PlaceAmongNamesakes(const std::vector<std::unique_ptr<GameObject>>& siblings, const GameObject& object)
{
    // Only namesakes ahead of the object count: among A, B, A the last gives 2.
    size_t nth = 1;
    for (const auto& sibling : siblings) {
        if (sibling.get() == &object)
            return nth;
        if (sibling->Name() == object.Name())
            ++nth;
    }
    return 1;
}

} // namespace

GameObject::GameObject(::Scene& scene, std::string name, GameObject* parent)
    : name(std::move(name)), scene(&scene), parent(parent)
{
    ++live_count;
    scene.TreeChanged();
}

GameObject::~GameObject()
{
    // Members are destroyed after this body, so handles to this object already read as empty while
    // its children and components go.
    EndLife();
    --live_count;
}

bool GameObject::ActiveInHierarchy() const
{
    for (const GameObject* o = this; o; o = o->parent)
        if (!o->active_self)
            return false;
    return true;
}

void GameObject::SetActive(bool value)
{
    if (active_self == value)
        return;
    active_self = value;
    // The flag is set first, so ActiveInHierarchy gives the new answer during the refresh.
    Engine::Current().RefreshSubtree(*this);
}

GameObject& GameObject::Child(size_t index) const
{
    if (index >= children.size())
        throw EngineError(Path() + " has no child " + std::to_string(index) + " (it has " +
                          std::to_string(children.size()) + ")");
    return *children[index];
}

GameObject* GameObject::FindChild(std::string_view path) const
{
    // An empty path gives this object itself.
    const GameObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "/A//B" reads as "A/B".
        if (part.empty())
            continue;
        at = Named(at->children, part);
        if (!at)
            return nullptr;
    }
    return const_cast<GameObject*>(at);
}

GameObject* GameObject::Named(const std::vector<std::unique_ptr<GameObject>>& siblings, std::string_view part)
{
    // Counts its own copy of nth down on each match and returns the object that brings it to zero.
    auto named = [&](std::string_view name, size_t nth) -> GameObject* {
        for (const auto& o : siblings)
            if (o->name == name && --nth == 0)
                return o.get();
        return nullptr;
    };
    if (part.empty())
        return nullptr;
    // The whole text is tried as a name first, so an object really named "B#2" wins over the
    // second B.
    if (GameObject* found = named(part, 1))
        return found;
    // The last '#' splits the part: "A#1#2" asks for the second object named "A#1".
    const size_t hash = part.rfind('#');
    if (hash == std::string_view::npos)
        return nullptr;
    const std::string_view number = part.substr(hash + 1);
    // Only the spelling Path() writes: no "#1", "#02" or "#2x".
    if (number.empty() || number.front() == '0')
        return nullptr;
    size_t nth = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), nth);
    // A number too large for size_t comes back as an error and finds nothing, like a malformed
    // one.
    if (error != std::errc() || end != number.data() + number.size() || nth < 2)
        return nullptr;
    return named(part.substr(0, hash), nth);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const
{
    for (const GameObject* o = this; o; o = o->parent)
        if (o == &ancestor)
            return true;
    return false;
}

GameObject& GameObject::CreateChild(std::string child_name)
{
    // The constructor is private, so make_unique could not call it.
    children.push_back(std::unique_ptr<GameObject>(new GameObject(*scene, std::move(child_name), this)));
    return *children.back();
}

std::string GameObject::Path() const
{
    std::string path;
    for (const GameObject* o = this; o; o = o->parent) {
        const size_t nth = PlaceAmongNamesakes(o->parent ? o->parent->children : o->scene->roots, *o);
        // Appended piece by piece: GCC 12 sees a false overlap in "/" + std::string.
        std::string part = "/";
        part += o->name;
        if (nth > 1)
            part.append("#").append(std::to_string(nth));
        // The walk goes from the object upwards, so each part lands in front: "/Child#2" first,
        // then "/Root/Child#2".
        path.insert(0, part);
    }
    return path;
}

Component& GameObject::AddComponent(const ClassInfo& type)
{
    std::unique_ptr<Component> component = type.Create();
    component->owner = this;
    component->class_info = &type;
    // Taken before the move empties the pointer; it stays valid when the vector grows, since the
    // component itself does not move.
    Component& added = *component;
    components.push_back(std::move(component));
    scene->ComponentsChanged();
    // Owner, class and list entry are all in place by now, so code run by the refresh can find the
    // component and its object.
    Engine::Current().Refresh(added);
    return added;
}

void GameObject::SetTag(std::string value)
{
    tag = std::move(value);
    scene->TreeChanged();
}

void GameObject::SetParent(GameObject* new_parent, bool keep_world)
{
    // Naming the current parent again changes nothing, not even the order among siblings.
    if (new_parent == parent)
        return;
    // IsChildOf is also true for the object itself, so this stops both self-parenting and a cycle
    // of ownership.
    if (new_parent && new_parent->IsChildOf(*this))
        throw EngineError("cannot move " + Path() + " under " + new_parent->Path() + ", which lies below it");
    // Must be read while the old parent is still in place.
    const ::Transform::WorldPlacement placement = transform.Placement();
    Attach(Detach(), new_parent);
    if (keep_world)
        transform.SetPlacement(placement);
    Engine::Current().RefreshSubtree(*this);
}

std::unique_ptr<GameObject> GameObject::Detach()
{
    // The parent pointer picks the list, so it has to be the old one until Attach changes it.
    auto& list = parent ? parent->children : scene->roots;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& o) { return o.get() == this; });
    // Ownership is taken out before the erase, which would otherwise destroy the object.
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    scene->TreeChanged();
    return self;
}

void GameObject::Attach(std::unique_ptr<GameObject> self, GameObject* new_parent)
{
    parent = new_parent;
    transform.ParentChanged();
    // Tells the scene being left; MoveToScene below tells the new one. With no new parent the
    // object stays in its present scene.
    scene->TreeChanged();
    if (new_parent) {
        if (&new_parent->Scene() != scene)
            MoveToScene(new_parent->Scene());
        new_parent->children.push_back(std::move(self));
    } else {
        scene->roots.push_back(std::move(self));
    }
}

void GameObject::MoveToScene(::Scene& target)
{
    scene = &target;
    target.TreeChanged();
    // The whole subtree follows, so no descendant keeps pointing at the old scene.
    for (auto& child : children)
        child->MoveToScene(target);
}

void GameObject::KeepAcrossLoads()
{
    // May be called on any object, but the mark goes on its root.
    GameObject* root = this;
    while (root->parent)
        root = root->parent;
    root->keep_across_loads = true;
}
