#pragma once
#include "engine/core/Handle.h"

#include <cstdint>
#include <filesystem>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class AssetRegistry;
class Component;
class GameObject;
class Scene;

// Scene and prefab files: JSON under assets/scenes/ and assets/prefabs/.
//
//   scene:  {"note": "...", "objects": [OBJECT, ...]}
//   OBJECT: {"name": "EventHandling", "tag": "Player", "layer": 0, "active": true,
//            "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//            "components": [{"type": "TimeSystem", "enabled": true, "fields": {...}}],
//            "children": [OBJECT, ...]}
//   an instance of a prefab: {"prefab": "RepairTruck", ...OBJECT keys that replace the
//            prefab root's, components and children added after its own...,
//            "overrides": {"Body/Wheel": {"active": false, "components": {"Type": {fields}}}}}
//   a prefab file is one OBJECT.
//
// Field values are written as FieldJson.h describes. Reading collects every
// problem, each naming the file, the object path and the field, and goes on with
// the rest: a bad file never crashes the game.

struct LoadLimits
{
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
    static constexpr int kMaxJsonDepth = 256;
    static constexpr int kMaxDepth = 64; // objects within objects
    static constexpr size_t kMaxObjects = 100'000;
};

class SceneProblems
{
public:
    void Add(std::string problem) { list.push_back(std::move(problem)); }
    const std::vector<std::string>& List() const { return list; }
    bool Empty() const { return list.empty(); }
    std::string Joined() const;

private:
    std::vector<std::string> list;
};

struct ComponentSpec
{
    std::string type;
    bool enabled = true;
    nlohmann::json fields = nlohmann::json::object();
};

struct ObjectSpec
{
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0};
    glm::vec3 rotation{0};
    glm::vec3 scale{1};
    std::vector<ComponentSpec> components;
    std::vector<ObjectSpec> children;
    std::string file; // where it was written, for messages
};

struct SceneSpec
{
    std::string file;
    std::vector<ObjectSpec> roots;
    size_t object_count = 0;
    bool limit_reported = false;
};

// Reads scene and prefab files, expanding prefab instances.
class SceneReader
{
public:
    SceneReader(std::filesystem::path assets_root, SceneProblems& problems);

    // `file` is relative to the assets' scenes/ folder.
    std::optional<SceneSpec> ReadScene(const std::string& file);
    std::optional<ObjectSpec> ReadPrefab(const std::string& name);

private:
    std::optional<nlohmann::json> ReadJson(const std::filesystem::path& path, const std::string& shown);
    // Moves values out of `j`: a read document is dropped once parsed.
    std::optional<ObjectSpec> ParseObject(nlohmann::json& j, const std::string& file, const std::string& path,
                                          int depth);
    bool ApplyOverrides(ObjectSpec& root, nlohmann::json& overrides, const std::string& file,
                        const std::string& path);
    void Problem(const std::string& file, const std::string& path, const std::string& what);

    std::filesystem::path root;
    SceneProblems& problems;
    std::map<std::string, std::optional<ObjectSpec>> prefabs;
    std::vector<std::string> expanding; // prefabs being read, outermost first: a cycle check
    size_t object_count = 0;
    bool limit_reported = false;
};

// Builds a read scene into a scene, a slice at a time: first every object and
// component, then every field, so references can point anywhere in the scene.
class SceneBuild
{
public:
    SceneBuild(SceneSpec plan, Scene& target, AssetRegistry& assets, SceneProblems& problems);
    // From a plan that is kept and built again (the scene manager keeps what it read).
    SceneBuild(std::shared_ptr<const SceneSpec> plan, Scene& target, AssetRegistry& assets,
               SceneProblems& problems);
    ~SceneBuild();

    // Up to `budget` objects or components' fields; true once all is built.
    bool Step(size_t budget);
    void Finish();
    float Progress() const;

private:
    struct Pending;
    struct Placed
    {
        const ObjectSpec* plan;
        int parent; // index into `placed`, -1 for a root
    };

    void Create(const Placed& placed);
    void SetFields(size_t index);

    std::shared_ptr<const SceneSpec> plan;
    Scene& target;
    AssetRegistry& assets;
    SceneProblems& problems;
    std::vector<Placed> placed;
    std::vector<Handle<GameObject>> made;
    std::vector<std::unique_ptr<Pending>> pending;
    size_t component_count = 0;
    size_t next_object = 0;
    size_t next_fields = 0;
};
