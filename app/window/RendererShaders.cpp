#include "app/window/RendererShaders.h"

#include "app/window/Gpu.h"

#include <string>

// Shaders keep to what GLES 3.0 has; only the first line differs there.
namespace {

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
uniform mat4 clip_from_model;
uniform mat4 world_from_model;
uniform vec4 uv_transform; // offset xy, scale zw
out vec3 world_normal;
out vec2 texture_uv;
void main() {
    world_normal = mat3(world_from_model) * normal;
    texture_uv = uv * uv_transform.zw + uv_transform.xy;
    gl_Position = clip_from_model * vec4(position, 1.0);
})";

// Builds of one shader: the minimap's cuts its circle out, the main view's
// has no discard at all, which keeps the early depth test working for it; the
// untextured one samples no texture (most of the town has none), a software
// renderer's dearest step.
std::string LitFragment(bool masked, bool textured)
{
    return std::string(R"(#version 330 core
in vec3 world_normal;
in vec2 texture_uv;
uniform sampler2D surface;
uniform vec4 tint;
uniform vec3 to_sun;
uniform vec3 mask; // centre and radius in window pixels
out vec4 colour;
void main() {
)") + (masked ? "    if (distance(gl_FragCoord.xy, mask.xy) > mask.z)\n        discard;\n" : "") +
           R"(
    float light = 0.45 + 0.6 * max(dot(normalize(world_normal), to_sun), 0.0);
)" + (textured ? "    vec4 c = texture(surface, texture_uv) * tint;\n" : "    vec4 c = tint;\n") +
           R"(    colour = vec4(c.rgb * light, c.a);
})";
}

const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 tint;
out vec2 texture_uv;
out vec4 vertex_tint;
void main() {
    texture_uv = uv;
    vertex_tint = tint;
    gl_Position = vec4(position, 0.0, 1.0);
})";

const char* kFlatFragment = R"(#version 330 core
in vec2 texture_uv;
in vec4 vertex_tint;
uniform sampler2D surface;
out vec4 colour;
void main() {
    colour = texture(surface, texture_uv) * vertex_tint;
})";

} // namespace

namespace shaders {

GLuint LitProgram(bool masked, bool textured)
{
    return gpu::Program(kLitVertex, LitFragment(masked, textured).c_str());
}

GLuint FlatProgram()
{
    return gpu::Program(kFlatVertex, kFlatFragment);
}

} // namespace shaders
