#include "engine/ui/Image.h"

void Image::Bind(Binder<Image>& b)
{
    BindGraphicFields(b);
    b.Field("sprite", &Image::sprite);
}
