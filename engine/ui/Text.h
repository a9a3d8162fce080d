#pragma once
#include "engine/core/Controls.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <string_view>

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

// A label on the UI, drawn in its colour at its font size.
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
