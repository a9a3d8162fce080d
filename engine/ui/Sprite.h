#pragma once
#include "engine/core/Asset.h"

#include <filesystem>
#include <glm/vec2.hpp>

// A UI picture: a PNG under assets/sprites/, named by its file name without
// ".png". The window loads its pixels; the size is read here.
class Sprite final : public Asset
{
public:
    Sprite(std::string name, std::filesystem::path file, glm::ivec2 size)
        : Asset(std::move(name)), file(std::move(file)), size(size)
    {
    }

    const std::filesystem::path& File() const { return file; }
    glm::ivec2 Size() const { return size; }

private:
    std::filesystem::path file;
    glm::ivec2 size;
};
