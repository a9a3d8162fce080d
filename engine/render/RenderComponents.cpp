/*
 * Makes the render components and their assets known to the engine. One call registers the
 * component classes, then a loader each for meshes, textures and materials. A loader turns an
 * asset name into a file path through the registry and hands back what it builds from that file as
 * a shared Asset; meshes may need no file at all.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/EngineError.h"
#include "engine/io/AssetRegistry.h"
#include "engine/reflect/Binder.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/CompoundMesh.h"
#include "engine/render/ExhaustPuffs.h"
#include "engine/render/Flasher.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Minimap.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VehicleLamps.h"
#include "engine/ui/PngSize.h"

#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps the bytes as they stand in the file. A file that cannot be opened gives an
// empty string, which a caller cannot tell from an empty file.
std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

void RegisterRenderComponents()
{
    (void)ClassOf<MeshRenderer>();
    (void)ClassOf<SkinnedMeshRenderer>();
    (void)ClassOf<LineRenderer>();
    (void)ClassOf<ParticleSystem>();
    (void)ClassOf<Camera>();
    (void)ClassOf<Minimap>();
    (void)ClassOf<CameraRig>();
    (void)ClassOf<VehicleLamps>();
    (void)ClassOf<ExhaustPuffs>();
    (void)ClassOf<Flasher>();
    AssetRegistry::RegisterLoader("Mesh", [](AssetRegistry& registry, const std::string& name) {
        // Primitives are tried first, so this loader does not read a file under meshes/ that has a
        // primitive's name.
        if (std::shared_ptr<Mesh> mesh = Mesh::Primitive(name))
            return std::shared_ptr<Asset>(mesh);
        // Not a primitive: a mesh of primitive parts, under meshes/.
        const std::filesystem::path file = registry.FileOf("Mesh", "meshes", name, ".json");
        return std::shared_ptr<Asset>(ReadCompoundMesh(name, ReadText(file), "meshes/" + name + ".json"));
    });
    AssetRegistry::RegisterLoader("Texture", [](AssetRegistry& registry, const std::string& name) {
        const std::filesystem::path file = registry.FileOf("Texture", "textures", name, ".png");
        return std::shared_ptr<Asset>(std::make_shared<Texture>(name, file, PngSize(file)));
    });
    AssetRegistry::RegisterLoader("Material", [](AssetRegistry& registry, const std::string& name) {
        const std::filesystem::path file = registry.FileOf("Material", "materials", name, ".json");
        // Material::Read gets its textures through this callback, so they come by name from the
        // same registry as the material.
        return std::shared_ptr<Asset>(
            Material::Read(name, ReadText(file), "materials/" + name + ".json",
                           [&](const std::string& texture) { return registry.Get<Texture>(texture); }));
    });
}
