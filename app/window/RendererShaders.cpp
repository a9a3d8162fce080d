#include "app/window/RendererShaders.h"

#include "app/window/Gpu.h"

#include <string>

// Shaders keep to what GLES 3.0 has; only the first line differs there.
namespace {

// Unless `plain`, the light is reckoned here, a vertex at a time: the sun is far
// and the ambient goes by the normal alone, so on a flat face it is the same at
// every pixel, and a software renderer is spared doing it for each.
// The tint is the uniform's times the vertex's colour for the build: merged
// scenery carries its materials' colours, a mesh drawn alone white.
std::string LitVertex(bool shadowed, bool plain, bool textured)
{
    return std::string(R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 material_colour;
layout(location = 4) in vec4 plain_colour; // times the texture's average: for a draw that samples none
uniform vec4 tint;
uniform mat4 clip_from_model;
uniform mat4 world_from_model;
uniform mat3 normal_from_model; // the inverse transpose: right under any scale, mirrors too
uniform vec4 uv_transform;      // offset xy, scale zw
// A material measured in metres: the object's scale along its own axes and the
// mesh's lowest corner, for gpu::BoxProjection's coordinates; a scale of 0: the
// mesh's own.
uniform vec3 surface_scale;
uniform vec3 surface_low;
out vec3 world_normal;
out vec3 world_position;
out vec2 texture_uv;
flat out vec4 vertex_tint;
)") + (plain ? "" : R"(uniform vec3 to_sun;
uniform float glow; // 1: a lamp, its colour neither lit nor shaded
)") +
           // With no shadow to read, the sun's light and the sky's come as one.
           (plain      ? ""
            : shadowed ? R"(out vec3 ambient_light; // the sky's and the ground's
out vec3 sun_light;     // the sun's, where it reaches
)"
                       : "out vec3 light;\n") +
           (shadowed ? R"(uniform mat4 shadow_from_world;
uniform float shadow_offset; // metres along the normal: keeps a face off its own shadow
out vec3 shadow_position;
)"
                     : "") +
           R"(void main() {
    world_normal = normalize(normal_from_model * normal);
    world_position = (world_from_model * vec4(position, 1.0)).xyz;
    vec2 st = uv;
    if (surface_scale.x > 0.0) {
        vec3 q = (position - surface_low) * surface_scale;
        vec3 n = normal / max(surface_scale, vec3(1e-6));
        vec3 m = abs(n);
        if (m.y >= m.x && m.y >= m.z)
            st = vec2(q.x, -q.z);
        else if (m.x >= m.z)
            st = vec2(n.x > 0.0 ? q.z : -q.z, -q.y);
        else
            st = vec2(n.z > 0.0 ? -q.x : q.x, -q.y);
    }
    texture_uv = st * uv_transform.zw + uv_transform.xy;
)" + (textured ? "    vertex_tint = tint * material_colour;\n" : "    vertex_tint = tint * plain_colour;\n") +
           (plain ? "" : R"(    // Sky above, the ground's bounce below, and the sun.
    vec3 ambient = mix(vec3(0.30, 0.29, 0.27), vec3(0.50, 0.54, 0.60), 0.5 + 0.5 * world_normal.y);
    vec3 sun = vec3(0.66, 0.62, 0.54) * (max(dot(world_normal, to_sun), 0.0) * (1.0 - glow));
)") +
           (plain      ? ""
            : shadowed ? "    ambient_light = mix(ambient, vec3(1.0), glow);\n    sun_light = sun;\n"
                       : "    light = mix(ambient, vec3(1.0), glow) + sun;\n") +
           (shadowed ? R"(    vec3 n = normalize(world_normal);
    // Across one texel of the map a face the sun strikes aslant drops in depth by
    // the angle's tangent in texels: thin parts close behind it (a truck bed's
    // walls on its floor) would shade it in a saw-tooth of texels. The step off
    // the face grows with that slope.
    float facing = clamp(dot(n, to_sun), 0.2, 1.0);
    float slope = sqrt(1.0 - facing * facing) / facing;
    shadow_position = (shadow_from_world * vec4(world_position + n * (shadow_offset * (1.0 + slope)), 1.0)).xyz;
)"
                     : "") +
           R"(    gl_Position = clip_from_model * vec4(position, 1.0);
})";
}

// The sky's colour seen along `direction`: the horizon's haze up to the zenith,
// brighter round the sun.
const char* kSkyColour = R"(
uniform vec3 to_sun;
uniform vec3 sky_zenith;
uniform vec3 sky_horizon;
vec3 SkyColour(vec3 direction) {
    float up = clamp(direction.y, 0.0, 1.0);
    vec3 c = mix(sky_horizon, sky_zenith, sqrt(up));
    float t = max(dot(direction, to_sun), 0.0);
    float t4 = t * t * t * t;
    return c + vec3(1.0, 0.9, 0.7) * (0.25 * t4 * t4 * t4);
}
)";

// Builds of one shader: the minimap's cuts its circle out, the main view's
// has no discard at all, which keeps the early depth test working for it; the
// untextured one samples no texture (most of the town has none), a software
// renderer's dearest step. The minimap, seen from high above, has no haze and
// no shadow.
std::string LitFragment(bool masked, bool textured, shaders::Lighting lighting)
{
    const bool shadowed = lighting.shadow_taps > 0 && !lighting.plain && !masked;
    std::string s = R"(#version 330 core
in vec3 world_normal;
in vec3 world_position;
in vec2 texture_uv;
flat in vec4 vertex_tint;
uniform sampler2D surface;
uniform vec3 mask; // centre and radius in window pixels
uniform vec3 eye;
uniform vec3 sky_horizon;   // what the far town fades into: the sky low down, where it lies
uniform float haze_density; // per square metre: half hazed at 1 / sqrt(density) metres
out vec4 colour;
)";
    s += lighting.plain ? R"(uniform vec3 to_sun;
uniform float glow; // 1: a lamp, its colour neither lit nor shaded
)"
         : shadowed     ? "in vec3 ambient_light;\nin vec3 sun_light;\n"
                        : "in vec3 light;\n";
    if (shadowed) {
        s += R"(in vec3 shadow_position;
uniform highp sampler2DShadow shadow_map;
uniform vec2 shadow_texel; // one texel in the map's coordinates
// 1 where the sun reaches, 0 in shadow; the filtered taps soften the edge,
// which fades out towards the map's rim.
float Sunlit() {
    vec3 p = shadow_position;
    vec2 rim = abs(p.xy - 0.5);
    if (max(rim.x, rim.y) > 0.5 || p.z > 1.0)
        return 1.0;
)";
        if (lighting.shadow_taps >= 4)
            s +=
                R"(    float lit = 0.25 * (texture(shadow_map, p + vec3(-0.7, -0.7, 0) * vec3(shadow_texel, 0))
                      + texture(shadow_map, p + vec3(0.7, -0.7, 0) * vec3(shadow_texel, 0))
                      + texture(shadow_map, p + vec3(-0.7, 0.7, 0) * vec3(shadow_texel, 0))
                      + texture(shadow_map, p + vec3(0.7, 0.7, 0) * vec3(shadow_texel, 0)));
)";
        else
            s += "    float lit = texture(shadow_map, p);\n";
        s += R"(    float fade = smoothstep(0.4, 0.5, max(rim.x, rim.y));
    return mix(lit, 1.0, fade);
}
)";
    }
    s += "void main() {\n";
    if (masked)
        s += "    if (distance(gl_FragCoord.xy, mask.xy) > mask.z)\n        discard;\n";
    s += textured ? "    vec4 c = texture(surface, texture_uv) * vertex_tint;\n"
                  : "    vec4 c = vertex_tint;\n";
    if (lighting.plain) {
        s += R"(    float light = 0.45 + 0.6 * max(dot(normalize(world_normal), to_sun), 0.0);
    colour = vec4(mix(c.rgb * light, c.rgb, glow), c.a);
})";
        return s;
    }
    if (shadowed)
        s += "    vec3 sun = sun_light;\n    if (sun.r > 0.0)\n        sun *= Sunlit(); // a block of pixels "
             "turned from the sun reads no map\n    vec3 lit = c.rgb * (ambient_light + sun);\n";
    else
        s += "    vec3 lit = c.rgb * light;\n";
    if (masked || !lighting.haze)
        s += "    colour = vec4(lit, c.a);\n}";
    else
        // No exponential, no square root: a software renderer pays for each pixel.
        s += R"(    vec3 away = world_position - eye;
    float d = dot(away, away) * haze_density;
    colour = vec4(mix(lit, sky_horizon, d / (1.0 + d)), c.a);
})";
    return s;
}

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 clip_from_model;
void main() {
    gl_Position = clip_from_model * vec4(position, 1.0);
})";

const char* kDepthFragment = R"(#version 330 core
void main() {
})";

// One triangle over the screen, at the far plane: it shades only where the
// world left the depth buffer clear.
// The way each corner looks, made per vertex: it changes across the screen as
// the screen's position does.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 world_from_clip;
out vec3 look;
void main() {
    vec2 screen = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 near = world_from_clip * vec4(screen, -1.0, 1.0);
    vec4 far = world_from_clip * vec4(screen, 1.0, 1.0);
    look = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(screen, 1.0, 1.0);
})";

std::string SkyFragment()
{
    return std::string(R"(#version 330 core
in vec3 look;
out vec4 colour;
)") + kSkyColour +
           R"(void main() {
    vec3 direction = normalize(look);
    vec3 c = SkyColour(direction);
    // The sun's disc, its rim softened.
    float towards = dot(direction, to_sun);
    c = mix(c, vec3(1.0, 0.97, 0.88), smoothstep(0.9990, 0.9995, towards));
    colour = vec4(c, 1.0);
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

GLuint LitProgram(bool masked, bool textured, Lighting lighting)
{
    const bool shadowed = lighting.shadow_taps > 0 && !lighting.plain && !masked;
    return gpu::Program(LitVertex(shadowed, lighting.plain, textured).c_str(),
                        LitFragment(masked, textured, lighting).c_str());
}

GLuint DepthProgram()
{
    return gpu::Program(kDepthVertex, kDepthFragment);
}

GLuint SkyProgram()
{
    return gpu::Program(kSkyVertex, SkyFragment().c_str());
}

GLuint FlatProgram()
{
    return gpu::Program(kFlatVertex, kFlatFragment);
}

} // namespace shaders
