/*
 * Binds the shared graphic fields, then the image's own sprite.
 */
#include "engine/ui/Image.h"
#include "engine/reflect/Binder.h"

void Image::Bind(Binder<Image>& b)
{
    BindGraphicFields(b);
    b.Field("sprite", &Image::sprite);
}
