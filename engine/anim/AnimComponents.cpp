/*
 * Registers two component classes and a loader that finds a clip's file through the registry,
 * reads it whole and has AnimationClip::Read parse it.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animation.h"
#include "engine/io/AssetRegistry.h"
#include "engine/reflect/Binder.h"

#include <fstream>
#include <sstream>

void RegisterAnimComponents()
{
    (void)ClassOf<Animation>();
    (void)ClassOf<Animator>();
    // A file that fails to open leaves the text empty, and Read gets it like that.
    AssetRegistry::RegisterLoader("AnimationClip", [](AssetRegistry& registry, const std::string& name) {
        const std::filesystem::path file = registry.FileOf("AnimationClip", "animations", name, ".json");
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return std::shared_ptr<Asset>(AnimationClip::Read(name, text.str(), "animations/" + name + ".json"));
    });
}
