#pragma once
// The renderer's programs, compiled from sources kept to what GLES 3.0 has.
#include <epoxy/gl.h>

namespace shaders {

// How a lit program shades. Plain: a sun and a flat ambient, as the game first
// looked. Otherwise a sky-and-ground ambient; with `haze`, distance haze into
// the sky's colour at the horizon; with `shadow_taps` above 0, the sun's shadow
// map read with that many filtered taps.
struct Lighting
{
    bool plain = false;
    bool haze = false;
    int shadow_taps = 0; // 0, 1 or 4
};

// Lit by a sun; the masked build cuts a circle out, for the minimap; the
// untextured one draws the tint alone.
GLuint LitProgram(bool masked, bool textured, Lighting lighting);
// Depth alone, from the sun: the shadow map's casters.
GLuint DepthProgram();
// The sky behind the world: a gradient from the horizon's haze up, and the sun.
GLuint SkyProgram();
// Coloured, textured screen quads; text reads the atlas's coverage.
GLuint FlatProgram();

} // namespace shaders
