#pragma once
#include "engine/core/GameObject.h"

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The objects of one loaded scene.
//
// Look-ups by name or tag see active objects only and walk the scene in one fixed
// order: the root objects in the order they were made (objects kept from an
// earlier scene first), each followed depth first by its children in order. The
// first match in that order is the one returned. The objects of each tag asked
// for are kept, in that order, until an object is made, moved, removed or
// re-tagged, so a look-up by tag each frame costs the objects of that tag.
class Scene
{
public:
    explicit Scene(std::string name = "", int build_index = -1);
    // A dormant scene's objects get no hooks: scenes being loaded in the
    // background and the templates that Instantiate copies.
    static std::unique_ptr<Scene> Dormant(std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return name; }
    int BuildIndex() const { return build_index; }
    bool IsDormant() const { return dormant; }

    // Moves every root of `other` (a dormant scene) to the end of this scene's
    // roots; they wake as objects of this scene do.
    void Adopt(Scene& other);

    GameObject& CreateObject(std::string object_name);
    size_t RootCount() const { return roots.size(); }
    GameObject& Root(size_t index) const { return *roots.at(index); }

    GameObject* Find(std::string_view object_name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // "/Root/Child/..." from the scene's roots, inactive objects included, as
    // GameObject::Path() writes it ("/Road/OldRoad#2" for the second OldRoad).
    GameObject* FindPath(std::string_view path) const;

    // Copies `original` with its children, components and their field values; the
    // copy's root is named "Name(Clone)" and references inside the copied tree
    // point at the copies. Hooks of the copy run once it is complete.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation);

    size_t ObjectCount() const; // every object, inactive ones too
    // Every object in look-up order, inactive ones too. The visitor must not
    // change the hierarchy.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;

    // Objects were made, moved, removed or re-tagged: what was kept of the tags is out of date.
    void TreeChanged()
    {
        ++tree_version;
        shape_version = ++shape_versions;
    }
    // A component was added to an object of the scene or removed from one.
    void ComponentsChanged() { shape_version = ++shape_versions; }
    // Differs from every earlier value of any scene's once objects or their
    // components change: for lists kept of what the scene holds.
    uint64_t ShapeVersion() const { return shape_version; }

private:
    friend class GameObject;
    friend class Engine;

    template <class Match> GameObject* FindFirst(Match&& match) const;
    // Every object of the tag, inactive ones too, in look-up order.
    const std::vector<Handle<GameObject>>& Tagged(std::string_view tag) const;

    std::string name;
    int build_index;
    bool dormant = false;
    std::vector<std::unique_ptr<GameObject>> roots;
    uint64_t tree_version = 0;
    inline static uint64_t shape_versions = 0; // the last version given out, by any scene
    uint64_t shape_version = ++shape_versions;
    struct TagList
    {
        uint64_t version;
        std::vector<Handle<GameObject>> objects;
    };
    mutable std::map<std::string, TagList, std::less<>> tags;
};
