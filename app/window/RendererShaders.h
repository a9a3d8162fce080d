#pragma once
// The renderer's programs, compiled from sources kept to what GLES 3.0 has.
#include <epoxy/gl.h>

namespace shaders {

// Lit by a sun; the masked build cuts a circle out, for the minimap; the
// untextured one draws the tint alone.
GLuint LitProgram(bool masked, bool textured);
// Coloured, textured screen quads; text reads the atlas's coverage.
GLuint FlatProgram();

} // namespace shaders
