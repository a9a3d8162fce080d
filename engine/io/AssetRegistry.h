#pragma once
#include "engine/core/Asset.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

class AssetRegistry;
class GameObject;
class Scene;

// A prefab made ready for Instantiate: its object tree, built once and kept in a
// dormant scene (no hooks run there).
class Template final : public Asset
{
public:
    Template(std::string name, std::unique_ptr<Scene> scene);
    ~Template() override;
    const GameObject& Root() const;
    size_t ObjectCount() const;

private:
    std::unique_ptr<Scene> scene;
};

// The assets scene data names, by class and name, loaded on first use and kept
// for the run. Each engine room that has an asset class registers a loader for it
// (sprites, clips, meshes...); templates are the prefab files under prefabs/.
class AssetRegistry
{
public:
    // Makes the asset, or throws EngineError saying why it cannot.
    using Loader = std::function<std::shared_ptr<Asset>(AssetRegistry&, const std::string& name)>;
    static void RegisterLoader(std::string asset_class, Loader loader);

    explicit AssetRegistry(std::filesystem::path root);
    ~AssetRegistry();

    const std::filesystem::path& Root() const { return root; }

    // EngineError ("no Sprite named \"pause\"") when there is none.
    std::shared_ptr<Asset> Find(const std::string& asset_class, const std::string& name);

    template <class T> std::shared_ptr<T> Get(const std::string& name);

    // A name that stays inside its asset folder: no separators, no leading dot.
    static bool IsAssetName(std::string_view name);
    // The objects of every prefab loaded so far, which live outside any running scene.
    size_t TemplateObjectCount() const;
    // assets/FOLDER/NAME.EXTENSION, or EngineError saying why there is none.
    std::filesystem::path FileOf(const std::string& asset_class, std::string_view folder,
                                 const std::string& name, std::string_view extension) const;

private:
    std::filesystem::path root;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>> loaded;
    std::set<std::pair<std::string, std::string>> loading;
};

#include "engine/reflect/TypeName.h"

template <class T> std::shared_ptr<T> AssetRegistry::Get(const std::string& name)
{
    return std::static_pointer_cast<T>(Find(TypeNameOf<T>(), name));
}
