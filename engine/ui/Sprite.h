#pragma once
#include "engine/core/PictureFile.h"

// A UI picture: a PNG under assets/sprites/, named by its file name without ".png".
class Sprite final : public PictureFile
{
public:
    using PictureFile::PictureFile;
};
