/*
 * Loads assets by class and name and holds them for the registry's lifetime. Find answers from the
 * loaded assets, or runs the loader registered for the class and stores what it makes. Loaders are
 * shared by the whole process, while the loaded and loading sets belong to one registry. A
 * template's loader passes the registry on to the scene it builds, so one load can set off others.
 */
#include "engine/io/AssetRegistry.h"

#include "engine/core/EngineError.h"
#include "engine/core/Scene.h"
#include "engine/io/SceneLoader.h"

namespace {

std::map<std::string, AssetRegistry::Loader>& Loaders()
{
    static std::map<std::string, AssetRegistry::Loader> loaders;
    return loaders;
}

// Templates are prefab files, built into a dormant scene of their own.
std::shared_ptr<Asset> LoadTemplate(AssetRegistry& registry, const std::string& name)
{
    SceneProblems problems;
    SceneReader reader(registry.Root(), problems);
    std::optional<ObjectSpec> prefab = reader.ReadPrefab(name);
    if (!prefab)
        throw EngineError("no prefab named \"" + name + "\" (" + problems.Joined() + ")");
    auto scene = Scene::Dormant("prefab " + name);
    SceneSpec plan;
    plan.file = "prefabs/" + name + ".json";
    plan.roots.push_back(std::move(*prefab));
    // Problems are judged only after Finish, and a single one fails the whole template.
    SceneBuild(std::move(plan), *scene, registry, problems).Finish();
    if (!problems.Empty())
        throw EngineError("prefab \"" + name + "\" has problems:\n" + problems.Joined());
    return std::make_shared<Template>(name, std::move(scene));
}

} // namespace

Template::Template(std::string name, std::unique_ptr<Scene> scene)
    : Asset(std::move(name)), scene(std::move(scene))
{
}

Template::~Template() = default;

const GameObject& Template::Root() const
{
    // LoadTemplate plans exactly one root, the prefab itself.
    return scene->Root(0);
}

size_t Template::ObjectCount() const
{
    return scene->ObjectCount();
}

size_t AssetRegistry::TemplateObjectCount() const
{
    size_t count = 0;
    // All classes share this map; the cast picks out the templates.
    for (const auto& [key, asset] : loaded)
        if (const auto* prefab = dynamic_cast<const Template*>(asset.get()))
            count += prefab->ObjectCount();
    return count;
}

bool AssetRegistry::IsAssetName(std::string_view name)
{
    // "pause" passes; "ui/pause", ".." and an empty name do not.
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && !name.starts_with('.');
}

std::filesystem::path AssetRegistry::FileOf(const std::string& asset_class, std::string_view folder,
                                            const std::string& name, std::string_view extension) const
{
    // Checked before the path is joined, so a name cannot lead out of its folder.
    if (!IsAssetName(name))
        throw EngineError("\"" + name + "\" is not a valid " + asset_class + " name");
    const std::string relative = std::string(folder) + "/" + name + std::string(extension);
    const std::filesystem::path file = root / relative;
    if (!std::filesystem::exists(file))
        throw EngineError("no " + asset_class + " named \"" + name + "\" (" + relative + ")");
    return file;
}

// A second loader for the same class replaces the first.
void AssetRegistry::RegisterLoader(std::string asset_class, Loader loader)
{
    Loaders()[std::move(asset_class)] = std::move(loader);
}

AssetRegistry::AssetRegistry(std::filesystem::path root) : root(std::move(root))
{
    // Later registries find the entry there, and a loader registered earlier under this name is
    // kept.
    if (!Loaders().contains("Template"))
        RegisterLoader("Template", LoadTemplate);
}

AssetRegistry::~AssetRegistry() = default;

std::shared_ptr<Asset> AssetRegistry::Find(const std::string& asset_class, const std::string& name)
{
    const auto key = std::make_pair(asset_class, name);
    if (auto it = loaded.find(key); it != loaded.end())
        return it->second;
    auto loader = Loaders().find(asset_class);
    if (loader == Loaders().end())
        throw EngineError("no " + asset_class + " assets can be loaded");
    // A key already present means this load is running inside itself: prefab A holding B holding A
    // fails here instead of recursing without end.
    if (!loading.insert(key).second)
        throw EngineError(asset_class + " \"" + name + "\" refers to itself while it is being loaded");
    std::shared_ptr<Asset> asset;
    try {
        asset = loader->second(*this, name);
    } catch (...) {
        // Without this, the next attempt after a failure would be taken for a self-reference.
        loading.erase(key);
        throw;
    }
    loading.erase(key);
    if (!asset)
        throw EngineError("no " + asset_class + " named \"" + name + "\"");
    // Stored only on success, so a failed asset is tried afresh next time.
    loaded[key] = asset;
    return asset;
}
