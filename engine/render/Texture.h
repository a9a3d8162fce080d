#pragma once
#include "engine/core/Asset.h"

#include <filesystem>
#include <glm/vec2.hpp>

// A picture a material lays on the world's surfaces: a PNG under assets/textures/,
// named by its file name without ".png", repeating across a surface. The window
// loads its pixels; the size is read here. (UI pictures are sprites.)
class Texture final : public Asset
{
public:
    Texture(std::string name, std::filesystem::path file, glm::ivec2 size)
        : Asset(std::move(name)), file(std::move(file)), size(size)
    {
    }

    const std::filesystem::path& File() const { return file; }
    glm::ivec2 Size() const { return size; }

private:
    std::filesystem::path file;
    glm::ivec2 size;
};
