#pragma once
#include "engine/core/Asset.h"

#include <filesystem>
#include <glm/vec2.hpp>

// A picture kept in a PNG file: the window loads its pixels, the size is read
// when the asset is made.
class PictureFile : public Asset
{
public:
    PictureFile(std::string name, std::filesystem::path file, glm::ivec2 size)
        : Asset(std::move(name)), file(std::move(file)), size(size)
    {
    }

    const std::filesystem::path& File() const { return file; }
    glm::ivec2 Size() const { return size; }

private:
    std::filesystem::path file;
    glm::ivec2 size;
};
