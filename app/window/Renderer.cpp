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

Renderer::Renderer(glm::ivec2 size, bool plain) : size(size), plain(plain)
{
    const glm::vec3 to_sun = glm::normalize(glm::vec3(0.4f, 1.0f, -0.3f));
    for (int masked = 0; masked < 2; ++masked)
        for (int textured = 0; textured < 2; ++textured) {
            Lit& l = lit[masked][textured];
            l.program = shaders::LitProgram(masked, textured);
            glUseProgram(l.program);
            glUniform3f(glGetUniformLocation(l.program, "to_sun"), to_sun.x, to_sun.y, to_sun.z);
            glUniform1i(glGetUniformLocation(l.program, "surface"), 0);
            l.clip = glGetUniformLocation(l.program, "clip_from_model");
            l.world = glGetUniformLocation(l.program, "world_from_model");
            l.tint = glGetUniformLocation(l.program, "tint");
            l.uv = glGetUniformLocation(l.program, "uv_transform");
        }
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
    for (auto& masked : lit)
        for (Lit& l : masked)
            glDeleteProgram(l.program);
    glDeleteProgram(flat);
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
    scenery.Merge(still); // none when plain
    moving.insert(moving.end(), still.begin(), still.end());
    glViewport(0, 0, size.x, size.y);
    const Color sky = camera ? camera->background : Camera::kBackground;
    glClearColor(sky.r, sky.g, sky.b, 1);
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
