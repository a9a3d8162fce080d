/*
 * Binds the label's own fields after those BindGraphicFields adds for graphics.
 */
#include "engine/ui/Text.h"
#include "engine/reflect/Binder.h"

void Text::Bind(Binder<Text>& b)
{
    BindGraphicFields(b);
    b.Field("text", &Text::text).Field("font_size", &Text::font_size);
    b.Field("alignment", &Text::alignment).Field("wrap", &Text::wrap);
}
