// The frame and the renderer's GL objects. Each pass has its own file: the world
// (RendererWorld), the minimap, the UI, the overlay over it; the font and the
// shaders are in RendererFont and RendererShaders.
#include "app/window/Renderer.h"

#include "app/window/RendererFont.h"
#include "app/window/RendererShaders.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/geometric.hpp>

glm::vec3 Renderer::ToSun()
{
    // High in the south-east of the town: shadows fall north-west, as long as
    // the buildings are a little less than tall.
    return glm::normalize(glm::vec3(0.5f, 0.85f, -0.4f));
}

Renderer::Renderer(glm::ivec2 size, bool plain, Look look) : size(size), plain(plain), look(look)
{
    depth_program = shaders::DepthProgram();
    sky_program = shaders::SkyProgram();
    const glm::vec3 s = ToSun();
    glUseProgram(sky_program);
    glUniform3f(glGetUniformLocation(sky_program, "to_sun"), s.x, s.y, s.z);
    glGenVertexArrays(1, &sky_vao);
    // A software renderer pays for every texel it reads. Medium takes the
    // nearest texel of the nearest mip level where a texture shrinks, which
    // costs about half of filtering it, and filters it only where it is near
    // enough to grow; high filters within the level.
    glGenSamplers(2, surface_samplers);
    for (const GLuint s : surface_samplers) {
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    glSamplerParameteri(surface_samplers[0], GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(surface_samplers[1], GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    BuildPrograms();
    flat = shaders::FlatProgram();
    glGenVertexArrays(1, &ui_vao);
    glBindVertexArray(ui_vao);
    glGenBuffers(1, &ui_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, ui_vbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glGenVertexArrays(1, &world_vao);
    glBindVertexArray(world_vao);
    glGenBuffers(1, &world_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, world_vbo);
    gpu::MeshVertexLayout();
    glBindVertexArray(0);
    font = std::make_unique<Font>();
}

Renderer::~Renderer()
{
    if (drawn)
        glDeleteSync(drawn);
    font.reset();
    glDeleteBuffers(1, &world_vbo);
    glDeleteVertexArrays(1, &world_vao);
    glDeleteBuffers(1, &ui_vbo);
    glDeleteVertexArrays(1, &ui_vao);
    for (auto& look_programs : programs_by_look)
        for (auto& use : look_programs)
            for (Lit& l : use)
                if (l.program)
                    glDeleteProgram(l.program);
    glDeleteProgram(flat);
    glDeleteProgram(depth_program);
    glDeleteProgram(sky_program);
    glDeleteVertexArrays(1, &sky_vao);
    glDeleteSamplers(2, surface_samplers);
    glDeleteFramebuffers(2, shadow_framebuffers);
    glDeleteTextures(2, shadow_maps);
}

void Renderer::BuildPrograms()
{
    shaders::Lighting lighting;
    lighting.plain = look == Look::First;
    lighting.haze = look == Look::Medium || look == Look::High;
    const int taps = look == Look::High ? 4 : look == Look::Medium ? 1 : 0;
    const glm::vec3 to_sun = lighting.plain ? glm::normalize(glm::vec3(0.4f, 1.0f, -0.3f)) : ToSun();
    lit = programs_by_look[static_cast<int>(look)];
    // Low reads no texture of the town's surfaces (a tenth of its frame on one
    // raster thread): their average colours stand in, as in the first look.
    surface_textures = look == Look::Medium || look == Look::High;
    surface_sampler = surface_textures ? surface_samplers[look == Look::High] : 0;
    for (int use = 0; use < 3; ++use)
        for (int textured = 0; textured < 2; ++textured) {
            Lit& l = lit[use][textured];
            if (l.program)
                continue;
            lighting.shadow_taps = use == kMain ? taps : 0;
            l.program = shaders::LitProgram(use == kMasked, textured, lighting);
            glUseProgram(l.program);
            glUniform3f(glGetUniformLocation(l.program, "to_sun"), to_sun.x, to_sun.y, to_sun.z);
            glUniform1i(glGetUniformLocation(l.program, "surface"), 0);
            glUniform1i(glGetUniformLocation(l.program, "shadow_map"), 1);
            l.clip = glGetUniformLocation(l.program, "clip_from_model");
            l.world = glGetUniformLocation(l.program, "world_from_model");
            l.normal = glGetUniformLocation(l.program, "normal_from_model");
            l.tint = glGetUniformLocation(l.program, "tint");
            l.uv = glGetUniformLocation(l.program, "uv_transform");
            l.surface_scale = glGetUniformLocation(l.program, "surface_scale");
            l.surface_low = glGetUniformLocation(l.program, "surface_low");
            l.glow = glGetUniformLocation(l.program, "glow");
        }
    // A finer map at high: the shadows' edges sharper, and reaching further.
    shadow_size = look == Look::High ? 2048 : look == Look::Medium ? 1024 : 0;
    shadow_map = shadow_framebuffer = 0;
    if (!shadow_size)
        return;
    const int which = look == Look::High;
    if (!shadow_maps[which]) {
        glGenTextures(1, &shadow_maps[which]);
        glBindTexture(GL_TEXTURE_2D, shadow_maps[which]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadow_size, shadow_size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Compared as read, and filtered: each tap is four texels' share of light.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &shadow_framebuffers[which]);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffers[which]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_maps[which], 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    shadow_map = shadow_maps[which];
    shadow_framebuffer = shadow_framebuffers[which];
}

void Renderer::SetLook(Look new_look)
{
    if (new_look == look)
        return;
    look = new_look;
    BuildPrograms();
}

void Renderer::Resize(glm::ivec2 new_size)
{
    size = glm::max(new_size, glm::ivec2(1));
}

void Renderer::Draw(Scene& scene)
{
    // At most one frame queued: a swap offscreen waits for nothing, and while
    // the game runs ahead of the software renderer its queue, and the memory
    // each queued frame holds, grows without bound.
    if (drawn) {
        glClientWaitSync(drawn, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(drawn);
    }
    draw_calls = 0;
    camera = nullptr;
    minimap = nullptr;
    still.clear();
    moving.clear();
    flats.clear();
    orders.clear();
    for (size_t i = 0; i < scene.RootCount(); ++i)
        Gather(scene.Root(i), false);
    scenery.Merge(still, cache); // none when plain
    moving.insert(moving.end(), still.begin(), still.end());
    glViewport(0, 0, size.x, size.y);
    const Color backdrop = camera ? camera->background : Camera::kBackground;
    glClearColor(backdrop.r, backdrop.g, backdrop.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    lines.DropGone();
    cache.ForgetDeadMeshes();
    DrawMeshes(scene);
    DrawUi(scene);
    drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

std::vector<unsigned char> Renderer::ReadPixels() const
{
    std::vector<unsigned char> pixels(static_cast<size_t>(size.x * size.y * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows go up from the bottom: turned over in place, with no second frame's worth.
    const auto row = static_cast<std::ptrdiff_t>(size.x * 4);
    for (int y = 0; y < size.y / 2; ++y)
        std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row,
                         pixels.begin() + (size.y - 1 - y) * row);
    return pixels;
}
