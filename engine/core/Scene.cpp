/*
 * Owns a scene's root objects and looks up, merges and copies the object trees below them. Name
 * look-ups walk the active tree afresh, while tag look-ups go through lists cached per tag and
 * rebuilt when `tree_version` has moved on. Copying takes two passes: the tree is built first with
 * a map from originals to copies, then field values are carried over and references translated
 * through that map. Adopting and instantiating hold hooks back while they work, so objects don't
 * wake half set up.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <unordered_map>

Scene::Scene(std::string name, int build_index) : name(std::move(name)), build_index(build_index)
{
}

Scene::~Scene() = default;

std::unique_ptr<Scene> Scene::Dormant(std::string name)
{
    auto scene = std::make_unique<Scene>(std::move(name));
    // Set before the caller receives the scene, so no object can be made in it while it still
    // counts as live.
    scene->dormant = true;
    return scene;
}

void Scene::Adopt(Scene& other)
{
    std::vector<std::unique_ptr<GameObject>> moving = std::move(other.roots);
    other.roots.clear();
    // Both scenes drop their cached tag lists, since objects leave one and enter the other.
    other.TreeChanged();
    TreeChanged();
    Engine::HookHold hold; // the whole set is in place before any of it wakes
    for (auto& root : moving) {
        root->MoveToScene(*this);
        // `root` is empty after this move, so the refresh below reaches the object through
        // `roots.back()`.
        roots.push_back(std::move(root));
        if (!dormant)
            Engine::Current().RefreshSubtree(*roots.back());
    }
}

GameObject& Scene::CreateObject(std::string object_name)
{
    roots.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(object_name), nullptr)));
    return *roots.back();
}

namespace {

// Depth first over active objects; `match` returns true to stop.
template <class Match> bool WalkActive(GameObject& object, Match& match)
{
    // An inactive object ends the descent, so its children are skipped even if they are active
    // themselves.
    if (!object.ActiveSelf())
        return false;
    if (match(object))
        return true;
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (WalkActive(object.Child(i), match))
            return true;
    return false;
}

void WalkAll(GameObject& object, const std::function<void(GameObject&)>& visit)
{
    visit(object);
    for (size_t i = 0; i < object.ChildCount(); ++i)
        WalkAll(object.Child(i), visit);
}

} // namespace

template <class Match> GameObject* Scene::FindFirst(Match&& match) const
{
    GameObject* found = nullptr;
    // The comma expression stores the object and yields true, which unwinds the whole recursion at
    // the first match.
    auto stop_at = [&](GameObject& o) { return match(o) ? (found = &o, true) : false; };
    for (const auto& root : roots)
        if (WalkActive(*root, stop_at))
            break;
    return found;
}

GameObject* Scene::Find(std::string_view object_name) const
{
    return FindFirst([&](const GameObject& o) { return o.Name() == object_name; });
}

const std::vector<Handle<GameObject>>& Scene::Tagged(std::string_view tag) const
{
    auto it = tags.find(tag);
    // A new list starts one version ahead so that it cannot look current: at tree version 7 it is
    // stored with 8, fails the check below, and is filled and marked 7.
    if (it == tags.end())
        it = tags.emplace(std::string(tag), TagList{tree_version + 1, {}}).first;
    TagList& list = it->second;
    if (list.version != tree_version) {
        list.version = tree_version;
        list.objects.clear();
        // Inactive objects are listed too; callers test activity at each look-up.
        ForEachObject([&](GameObject& o) {
            if (o.Tag() == tag)
                list.objects.emplace_back(&o);
        });
    }
    // Asking for other tags leaves this reference valid, as std::map nodes stay put, but asking
    // for the same tag after a tree change refills the vector in place.
    return list.objects;
}

GameObject* Scene::FindWithTag(std::string_view tag) const
{
    for (const Handle<GameObject>& h : Tagged(tag))
        if (GameObject* o = h.Get(); o && o->ActiveInHierarchy())
            return o;
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const
{
    std::vector<GameObject*> found;
    for (const Handle<GameObject>& h : Tagged(tag))
        if (GameObject* o = h.Get(); o && o->ActiveInHierarchy())
            found.push_back(o);
    return found;
}

GameObject* Scene::FindPath(std::string_view path) const
{
    while (path.starts_with('/'))
        path.remove_prefix(1);
    // "/Road/Old/Sign" looks for root "Road", then "Old/Sign" below it. Without a slash, `npos`
    // makes the whole text the root's name.
    const auto slash = path.find('/');
    GameObject* root = GameObject::Named(roots, path.substr(0, slash));
    if (!root || slash == std::string_view::npos)
        return root;
    return root->FindChild(path.substr(slash + 1));
}

size_t Scene::ObjectCount() const
{
    size_t count = 0;
    ForEachObject([&count](GameObject&) { ++count; });
    return count;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& visit) const
{
    for (const auto& root : roots)
        WalkAll(*root, visit);
}

namespace {

struct CloneMap
{
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::vector<std::pair<const Component*, Component*>> components;
    std::unordered_map<const Component*, Component*> component_index;
};

// Field values wait for a later pass, because a field may refer to an object or component not
// copied yet.
void CopyTree(const GameObject& from, GameObject& to, CloneMap& map)
{
    map.objects[&from] = &to;
    to.SetTag(from.Tag());
    to.SetLayer(from.Layer());
    to.SetActive(from.ActiveSelf());
    to.Transform().SetLocalPosition(from.Transform().LocalPosition());
    to.Transform().SetLocalRotation(from.Transform().LocalRotation());
    to.Transform().SetLocalScale(from.Transform().LocalScale());
    for (size_t i = 0; i < from.ComponentCount(); ++i) {
        const Component& original = from.ComponentAt(i);
        Component& copy = to.AddComponent(original.Class());
        copy.SetEnabled(original.Enabled());
        map.components.emplace_back(&original, &copy);
        map.component_index[&original] = &copy;
    }
    for (size_t i = 0; i < from.ChildCount(); ++i) {
        const GameObject& child = from.Child(i);
        CopyTree(child, to.CreateChild(child.Name()), map);
    }
}

// References into the copied tree point at the copies; others stay as they are.
void Repoint(FieldValue& value, const CloneMap& map)
{
    // A reference that is not in the map, null included, is left unchanged.
    if (auto* o = std::get_if<ObjectRef>(&value.value)) {
        if (auto it = map.objects.find(o->object); it != map.objects.end())
            o->object = it->second;
    } else if (auto* c = std::get_if<ComponentRef>(&value.value)) {
        if (auto it = map.component_index.find(c->component); it != map.component_index.end())
            c->component = it->second;
    } else if (auto* list = std::get_if<FieldList>(&value.value)) {
        for (FieldValue& entry : *list)
            Repoint(entry, map);
    }
}

} // namespace

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent)
{
    Engine::HookHold hold; // the copy wakes once it is whole
    const std::string clone_name = original.Name() + "(Clone)";
    GameObject& root = parent ? parent->CreateChild(clone_name) : CreateObject(clone_name);
    CloneMap map;
    CopyTree(original, root, map);
    for (const auto& [from, to] : map.components) {
        for (const FieldInfo& field : from->Class().Fields()) {
            if (field.IsState())
                continue; // a copy starts its own play
            // Repointing works on this local value before it is written to the copy.
            FieldValue value = field.get(*from);
            Repoint(value, map);
            field.set(*to, value);
        }
    }
    return root;
}

GameObject& Scene::Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation)
{
    // Outlasts the inner call's own hold, so hooks don't run before position and rotation are set.
    Engine::HookHold hold;
    GameObject& root = Instantiate(original);
    root.Transform().SetPosition(position);
    root.Transform().SetRotation(rotation);
    return root;
}
