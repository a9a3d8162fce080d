#pragma once
#include "engine/core/Color.h"
#include "engine/core/Controls.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>

// Something the UI draws. With raycast_target it also catches the pointer, so a
// panel in front covers the controls behind it.
class Graphic : public Component
{
public:
    Color color;
    bool raycast_target = true;
};

template <class T>
void BindGraphicFields(Binder<T>& b)
{
    b.Field("color", &Graphic::color).Field("raycast_target", &Graphic::raycast_target);
}

class Image final : public Graphic
{
public:
    static void Bind(Binder<Image>& b);
    std::shared_ptr<Sprite> sprite; // none: a plain rectangle of its colour
};

enum class TextAlignment
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text final : public Graphic, public TextDisplay
{
public:
    static void Bind(Binder<Text>& b);

    std::string text;
    int font_size = 28; // reference pixels
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;

    std::string_view DisplayedText() const override { return text; }
};
