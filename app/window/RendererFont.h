#pragma once
// The renderer's one typeface, baked once into an atlas of the printable ASCII range.
#include "app/window/Renderer.h"

#include <stb_truetype.h> // the implementation is in Debian's libstb

struct Renderer::Font
{
    GLuint texture = 0;
    stbtt_bakedchar glyphs[96];
    bool loaded = false;

    Font(); // throws std::runtime_error naming the package when the font is not installed
    ~Font();
    float Advance(char c) const;
};
