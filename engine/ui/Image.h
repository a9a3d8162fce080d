#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <memory>

// A picture on the UI, or a plain rectangle of its colour.
class Image final : public Graphic
{
public:
    static void Bind(Binder<Image>& b);
    std::shared_ptr<Sprite> sprite; // none: a plain rectangle of its colour
};
