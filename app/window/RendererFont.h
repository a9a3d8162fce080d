#pragma once
// The renderer's one typeface, baked once into an atlas of the printable ASCII
// range, with a block of full coverage in a corner for plain rectangles.
#include "app/window/Renderer.h"

#include <stb_truetype.h> // the implementation is in Debian's libstb

struct Renderer::Font
{
    GLuint texture = 0;
    stbtt_bakedchar glyphs[96];
    bool loaded = false;
    glm::vec4 solid{0}; // texture coordinates of the full block, each corner's alike

    Font(); // throws std::runtime_error naming the package when the font is not installed
    ~Font();
    float Advance(char c) const;
    float Width(const std::string& text, float pixels) const; // one line's, at an em of `pixels`
};
