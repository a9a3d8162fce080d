#pragma once
#include "engine/core/PictureFile.h"

// A picture a material lays on the world's surfaces: a PNG under assets/textures/,
// named by its file name without ".png", repeating across a surface. (UI pictures
// are sprites.)
class Texture final : public PictureFile
{
public:
    using PictureFile::PictureFile;
};
