#pragma once
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Scene;

// A scene object: name, tag, active flag, a transform, its components and its
// children in order. It owns both; nothing is freed by hand, Engine::Destroy
// removes it at the end of the frame.
class GameObject final : public Tracked
{
public:
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value);
    int Layer() const { return layer; }
    void SetLayer(int value)
    {
        layer = value;
        transform.NoteWatchedChange(); // physics keeps the layer beside the placement
    }

    bool ActiveSelf() const { return active_self; }
    bool ActiveInHierarchy() const;
    // Deactivating sends OnDisable to every component below and stops their
    // routines; activating sends Awake (first time) and OnEnable.
    void SetActive(bool value);

    ::Transform& Transform() { return transform; }
    const ::Transform& Transform() const { return transform; }
    ::Scene& Scene() const { return *scene; }

    GameObject* Parent() const { return parent; }
    // Moves this object under `new_parent` (nullptr: to the scene's roots), last
    // among its children. With keep_world the world placement stays as it was.
    void SetParent(GameObject* new_parent, bool keep_world = true);
    size_t ChildCount() const { return children.size(); }
    GameObject& Child(size_t index) const; // EngineError when out of range
    // Child `index`, or nullptr when there is none: for indices that come from
    // scene data or stored values.
    GameObject* ChildOrNull(int index) const
    {
        return index >= 0 && static_cast<size_t>(index) < children.size()
                   ? children[static_cast<size_t>(index)].get()
                   : nullptr;
    }
    // "A/B/C" below this object, inactive ones too; "B#2" is the second child named B.
    GameObject* FindChild(std::string_view path) const;
    bool IsChildOf(const GameObject& ancestor) const; // also true for the object itself
    GameObject& CreateChild(std::string child_name);
    // "/Root/Child", for messages, scripts and state dumps. Siblings of one name are
    // told apart by their order: the second is "Child#2", the first keeps its name.
    std::string Path() const;

    template <class T> T& AddComponent() { return static_cast<T&>(AddComponent(ClassOf<T>())); }
    Component& AddComponent(const ClassInfo& type);

    template <class T> T* GetComponent() const
    {
        for (const auto& c : components)
            if (auto* found = dynamic_cast<T*>(c.get()))
                return found;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                found.push_back(t);
        return found;
    }
    // This object first, then up the parents.
    template <class T> T* GetComponentInParent() const
    {
        for (const GameObject* o = this; o; o = o->parent)
            if (T* found = o->GetComponent<T>())
                return found;
        return nullptr;
    }
    // This object first, then its children depth first.
    template <class T> T* GetComponentInChildren() const
    {
        if (T* found = GetComponent<T>())
            return found;
        for (const auto& child : children)
            if (T* found = child->GetComponentInChildren<T>())
                return found;
        return nullptr;
    }
    size_t ComponentCount() const { return components.size(); }
    Component& ComponentAt(size_t index) const { return *components.at(index); }

    // Kept (with its children) when another scene is loaded. Only for scene roots.
    void KeepAcrossLoads();
    bool KeptAcrossLoads() const { return keep_across_loads; }
    bool IsDying() const { return dying; }

    // Every object alive in the process, in any scene (prefabs' dormant ones too):
    // what a check for objects outliving their scene counts against.
    static size_t LiveCount() { return live_count; }

private:
    friend class Scene;
    friend class Engine;

    GameObject(::Scene& scene, std::string name, GameObject* parent);
    std::unique_ptr<GameObject> Detach();
    void Attach(std::unique_ptr<GameObject> self, GameObject* new_parent);
    void MoveToScene(::Scene& target);
    // One step of a path among `siblings`: "Name" is the first of that name,
    // "Name#N" (N from 2) the Nth, unless an object is named so itself.
    static GameObject* Named(const std::vector<std::unique_ptr<GameObject>>& siblings, std::string_view part);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active_self = true;
    bool keep_across_loads = false;
    bool dying = false;
    ::Scene* scene;     // owns the roots, and so every object in it
    GameObject* parent; // owns this object; none for a root
    ::Transform transform{*this};
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<GameObject>> children;

    static inline std::atomic<size_t> live_count = 0;
};

template <class T> T* Component::GetComponent() const
{
    return owner->GetComponent<T>();
}
