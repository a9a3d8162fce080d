#include "app/window/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Minimap.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/AdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>
#include <set>
#include <stb_truetype.h> // the implementation is in Debian's libstb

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

// Two builds of one shader: the minimap's cuts its circle out, the main view's
// has no discard at all, which keeps the early depth test working for it.
std::string LitFragment(bool masked)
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
)") + (masked ? "    if (distance(gl_FragCoord.xy, mask.xy) > mask.z)\n        discard;\n" : "") + R"(
    float light = 0.45 + 0.6 * max(dot(normalize(world_normal), to_sun), 0.0);
    vec4 c = texture(surface, texture_uv) * tint;
    colour = vec4(c.rgb * light, c.a);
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
uniform int text; // 1: the texture is a font atlas, its red channel the coverage
out vec4 colour;
void main() {
    vec4 t = texture(surface, texture_uv);
    colour = text == 1 ? vec4(vertex_tint.rgb, vertex_tint.a * t.r) : t * vertex_tint;
})";

constexpr int kAtlas = 1024;
constexpr float kBakedPixels = 48;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

} // namespace

struct Renderer::Font
{
    GLuint texture = 0;
    stbtt_bakedchar glyphs[96];
    bool loaded = false;

    Font()
    {
        std::ifstream in(kFontFile, std::ios::binary);
        const std::vector<unsigned char> ttf{std::istreambuf_iterator<char>(in), {}};
        std::vector<unsigned char> bitmap(kAtlas * kAtlas / 2);
        if (ttf.empty() || stbtt_BakeFontBitmap(ttf.data(), 0, kBakedPixels, bitmap.data(), kAtlas, kAtlas / 2, 32, 96, glyphs) <= 0)
            return;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlas, kAtlas / 2, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        loaded = true;
    }
    ~Font()
    {
        if (texture)
            glDeleteTextures(1, &texture);
    }
    float Advance(char c) const
    {
        const int i = static_cast<unsigned char>(c) - 32;
        return i >= 0 && i < 96 ? glyphs[i].xadvance : glyphs['?' - 32].xadvance;
    }
};

Renderer::Renderer(glm::ivec2 size) : size(size)
{
    lit = gpu::Program(kLitVertex, LitFragment(false).c_str());
    lit_masked = gpu::Program(kLitVertex, LitFragment(true).c_str());
    flat = gpu::Program(kFlatVertex, kFlatFragment);
    glGenVertexArrays(1, &ui_vao);
    glBindVertexArray(ui_vao);
    glGenBuffers(1, &ui_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, ui_vbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(4 * sizeof(float)));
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
    font.reset();
    glDeleteBuffers(1, &world_vbo);
    glDeleteVertexArrays(1, &world_vao);
    glDeleteBuffers(1, &ui_vbo);
    glDeleteVertexArrays(1, &ui_vao);
    glDeleteProgram(lit);
    glDeleteProgram(lit_masked);
    glDeleteProgram(flat);
}

void Renderer::Resize(glm::ivec2 new_size) { size = glm::max(new_size, glm::ivec2(1)); }

namespace {
// The camera the frame is seen through: the first active one in look-up order.
const Camera* ActiveCamera(Scene& scene)
{
    const Camera* camera = nullptr;
    scene.ForEachObject([&](GameObject& o) {
        if (const Camera* c = o.GetComponent<Camera>(); !camera && c && o.ActiveInHierarchy() && c->Enabled())
            camera = c;
    });
    return camera;
}
} // namespace

void Renderer::Draw(Scene& scene)
{
    glViewport(0, 0, size.x, size.y);
    const Camera* camera = ActiveCamera(scene);
    const Color sky = camera ? camera->background : Color{0.55f, 0.75f, 0.95f, 1};
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawMeshes(scene, camera);
    DrawUi(scene);
}

void Renderer::DrawMeshes(Scene& scene, const Camera* camera)
{
    glm::mat4 view(1);
    float fov = 60, near_clip = 0.3f, far_clip = 1000;
    glm::vec3 camera_right(1, 0, 0), camera_up(0, 1, 0);
    if (camera) {
        const Transform& t = camera->Owner().Transform();
        camera_right = t.Right();
        camera_up = t.Up();
        view = glm::inverse(glm::translate(glm::mat4(1), t.Position()) * glm::mat4_cast(t.Rotation()));
        fov = camera->field_of_view;
        near_clip = camera->near_clip;
        far_clip = camera->far_clip;
    }
    // The world is x right, y up, z forward; GL looks down -z: mirror z.
    const glm::mat4 clip_from_world = glm::perspective(glm::radians(fov), float(size.x) / float(size.y), near_clip, far_clip) *
                                      glm::scale(glm::mat4(1), {1, 1, -1}) * view;
    DrawWorld(scene, clip_from_world, camera_right, camera_up);
    DrawMinimap(scene);
}

// From above, north (+z) up, centred on the minimap's target, inside the circle
// of the UI object "MiniMapCircle" while that is active.
void Renderer::DrawMinimap(Scene& scene)
{
    GameObject* circle = scene.Find("MiniMapCircle");
    const Minimap* map = nullptr;
    scene.ForEachObject([&](GameObject& o) {
        if (const Minimap* m = o.GetComponent<Minimap>(); !map && m && o.ActiveInHierarchy() && m->Enabled())
            map = m;
    });
    const GameObject* target = map ? map->target.Get() : nullptr;
    if (!circle || !target)
        return;
    const Rect r = UiRect::Of(*circle);
    const glm::vec3 at = target->Transform().Position();
    const float half = map->view_size / 2;
    const glm::mat4 look_down = glm::lookAt(at + glm::vec3(0, map->height, 0), at, glm::vec3(0, 0, 1));
    // lookAt is right-handed: with +z up the screen, world +x falls to the left; mirror x back.
    const glm::mat4 clip_from_world =
        glm::ortho(-half, half, -half, half, 0.1f, map->height * 2) * glm::scale(glm::mat4(1), {-1, 1, 1}) * look_down;
    const int x = static_cast<int>(r.min.x), y = static_cast<int>(size.y - r.Max().y);
    const int w = static_cast<int>(r.size.x), h = static_cast<int>(r.size.y);
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClear(GL_DEPTH_BUFFER_BIT);
    const glm::vec3 mask(x + w / 2.0f, y + h / 2.0f, std::min(w, h) / 2.0f);
    DrawWorld(scene, clip_from_world, {1, 0, 0}, {0, 0, 1}, mask);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size.x, size.y);
}

void Renderer::DrawWorld(Scene& scene, const glm::mat4& clip_from_world, glm::vec3 camera_right, glm::vec3 camera_up,
                         glm::vec3 mask)
{
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    world_program = mask.z > 0 ? lit_masked : lit;
    glUseProgram(world_program);
    const glm::vec3 to_sun = glm::normalize(glm::vec3(0.4f, 1.0f, -0.3f));
    glUniform3fv(glGetUniformLocation(world_program, "to_sun"), 1, glm::value_ptr(to_sun));
    if (mask.z > 0)
        glUniform3f(glGetUniformLocation(world_program, "mask"), mask.x, mask.y, mask.z);
    glUniform1i(glGetUniformLocation(world_program, "surface"), 0);
    glActiveTexture(GL_TEXTURE0);
    const GLint clip_at = glGetUniformLocation(world_program, "clip_from_model");
    const GLint world_at = glGetUniformLocation(world_program, "world_from_model");
    const GLint tint_at = glGetUniformLocation(world_program, "tint");
    const GLint uv_at = glGetUniformLocation(world_program, "uv_transform");
    // The view's six planes (Gribb and Hartmann): a mesh wholly outside one is not
    // sent at all. Most of a town lies behind the camera or off the minimap.
    std::array<glm::vec4, 6> planes;
    const glm::mat4 t = glm::transpose(clip_from_world);
    for (int i = 0; i < 3; ++i) {
        planes[static_cast<size_t>(2 * i)] = t[3] + t[i];
        planes[static_cast<size_t>(2 * i + 1)] = t[3] - t[i];
    }
    for (glm::vec4& p : planes)
        p /= glm::length(glm::vec3(p));
    auto in_view = [&](glm::vec3 centre, float radius) {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius)
                return false;
        return true;
    };
    struct Item
    {
        float depth;
        const MeshRenderer* renderer;
        const gpu::MeshBuffers* buffers;
        glm::mat4 world;
    };
    std::vector<Item> items;
    scene.ForEachObject([&](GameObject& o) {
        if (!o.ActiveInHierarchy())
            return;
        for (MeshRenderer* r : o.GetComponents<MeshRenderer>()) {
            if (!r->Enabled() || !r->mesh)
                continue;
            const gpu::MeshBuffers& b = cache.Buffers(*r->mesh);
            const glm::mat4 world = o.Transform().LocalToWorld();
            const float stretch = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                            glm::length(glm::vec3(world[2]))});
            const glm::vec3 centre(world * glm::vec4(b.centre, 1));
            if (in_view(centre, b.radius * stretch))
                items.push_back({(clip_from_world * glm::vec4(centre, 1)).w, r, &b, world});
        }
    });
    // Nearest first: what lies behind is then mostly turned away by the depth test
    // before it is shaded, which is what a software renderer spends its time on.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    for (const Item& item : items) {
        const MeshRenderer& r = *item.renderer;
        const gpu::MeshBuffers& b = *item.buffers;
        glUniformMatrix4fv(clip_at, 1, GL_FALSE, glm::value_ptr(clip_from_world * item.world));
        glUniformMatrix4fv(world_at, 1, GL_FALSE, glm::value_ptr(item.world));
        glBindVertexArray(b.vao);
        for (size_t i = 0; i < b.ranges.size(); ++i) {
            const Material* m = r.materials.empty() ? nullptr : r.materials[std::min(i, r.materials.size() - 1)].get();
            const Color c = m ? m->color : Color{0.8f, 0.8f, 0.8f, 1};
            glUniform4f(tint_at, c.r, c.g, c.b, c.a);
            const glm::vec2 offset = m ? m->main_texture_offset : glm::vec2(0), scale = m ? m->main_texture_scale : glm::vec2(1);
            glUniform4f(uv_at, offset.x, offset.y, scale.x, scale.y);
            glBindTexture(GL_TEXTURE_2D, cache.Texture(m ? m->texture.get() : nullptr));
            glDrawElements(GL_TRIANGLES, b.ranges[i].second, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(b.ranges[i].first) * sizeof(uint32_t)));
        }
    }
    glBindVertexArray(0);
    DrawStrips(scene, clip_from_world, camera_right, camera_up);
}

void Renderer::DrawWorldTriangles(const std::vector<float>& vertices, const Color& tint, GLuint texture)
{
    if (vertices.empty())
        return;
    glUniform4f(glGetUniformLocation(world_program, "tint"), tint.r, tint.g, tint.b, tint.a);
    glUniform4f(glGetUniformLocation(world_program, "uv_transform"), 0, 0, 1, 1);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(world_vao);
    glBindBuffer(GL_ARRAY_BUFFER, world_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 8));
    glBindVertexArray(0);
}

void Renderer::DrawStrips(Scene& scene, const glm::mat4& clip_from_world, glm::vec3 camera_right, glm::vec3 camera_up)
{
    const glm::mat4 identity(1);
    glUniformMatrix4fv(glGetUniformLocation(world_program, "clip_from_model"), 1, GL_FALSE, glm::value_ptr(clip_from_world));
    glUniformMatrix4fv(glGetUniformLocation(world_program, "world_from_model"), 1, GL_FALSE, glm::value_ptr(identity));
    std::vector<float> v;
    auto corner = [&](glm::vec3 p, glm::vec3 n, float s, float t) { v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, s, t}); };
    auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
        corner(a, n, 0, 0);
        corner(b, n, 1, 0);
        corner(c, n, 1, 1);
        corner(a, n, 0, 0);
        corner(c, n, 1, 1);
        corner(d, n, 0, 1);
    };
    scene.ForEachObject([&](GameObject& o) {
        if (!o.ActiveInHierarchy())
            return;
        if (const LineRenderer* line = o.GetComponent<LineRenderer>(); line && line->Enabled() && line->points.size() >= 2) {
            v.clear();
            const glm::vec3 up(0, 1, 0);
            for (size_t i = 0; i + 1 < line->points.size(); ++i) {
                const glm::vec3 a = line->WorldPoint(i), b = line->WorldPoint(i + 1);
                glm::vec3 across = glm::cross(up, b - a);
                if (glm::length(across) < 1e-6f)
                    continue;
                across = glm::normalize(across) * (line->width * 0.5f);
                quad(a - across, a + across, b + across, b - across, up);
            }
            const Material* m = line->material.get();
            DrawWorldTriangles(v, m ? m->color : Color{0.1f, 0.1f, 0.1f, 1}, cache.Texture(m ? m->texture.get() : nullptr));
        }
        if (const ParticleSystem* ps = o.GetComponent<ParticleSystem>(); ps && ps->Enabled() && !ps->Particles().empty()) {
            v.clear();
            const glm::vec3 r = camera_right * (ps->size * 0.5f), u = camera_up * (ps->size * 0.5f);
            for (const auto& p : ps->Particles())
                quad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, glm::vec3(0, 1, 0));
            DrawWorldTriangles(v, ps->color, cache.White());
        }
    });
}

void Renderer::DrawUi(Scene& scene)
{
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(flat);
    glUniform1i(glGetUniformLocation(flat, "surface"), 0);
    // One pass a sorting order, lowest first; each draws the objects of its order.
    std::set<int> orders;
    scene.ForEachObject([&](GameObject& o) {
        if (const Canvas* canvas = o.GetComponent<Canvas>())
            orders.insert(canvas->sorting_order);
    });
    for (const int order : orders)
        for (size_t i = 0; i < scene.RootCount(); ++i)
            if (const Canvas* canvas = scene.Root(i).GetComponent<Canvas>())
                DrawUiObject(scene.Root(i), canvas->sorting_order, order);
    if (AdService::Instance().BannerShown()) {
        // The banner sits along the bottom edge, where the menus keep clear.
        const float width = std::min(static_cast<float>(size.x), 640.0f), height = 56;
        const Rect banner{{(static_cast<float>(size.x) - width) / 2, static_cast<float>(size.y) - height}, {width, height}};
        Quad(banner, 0, cache.White(), false, {0.96f, 0.96f, 0.98f, 0.95f});
        Label(banner, "Ad: more road games from our friends", 24, 4, false, {0.2f, 0.2f, 0.25f, 1});
    }
    if (AdService::Instance().IsCovering()) {
        const Rect screen{glm::vec2(0), glm::vec2(size)};
        Quad(screen, 0, cache.White(), false, {0.05f, 0.05f, 0.08f, 1}); // an ad covers all
        Label({glm::vec2(0, size.y * 0.4f), glm::vec2(size.x, 60)}, "Advertisement", 48, 4, false, {1, 1, 1, 1});
        const Rect close{glm::vec2(size.x - 110, 10), glm::vec2(100, 100)};
        Quad(close, 0, cache.White(), false, {0.9f, 0.9f, 0.9f, 0.9f});
        Label(close, "X", 56, 4, false, {0.1f, 0.1f, 0.1f, 1});
    }
    Flush();
}

void Renderer::DrawUiObject(GameObject& o, int order, int pass)
{
    if (!o.ActiveSelf())
        return;
    if (const Canvas* canvas = o.GetComponent<Canvas>())
        order = canvas->sorting_order;
    if (order == pass)
        DrawUiParts(o);
    for (size_t i = 0; i < o.ChildCount(); ++i)
        DrawUiObject(o.Child(i), order, pass);
}

void Renderer::DrawUiParts(GameObject& o)
{
    const Rect rect = UiRect::Of(o);
    const float degrees = o.Transform().EulerAngles().z;
    const float scale = UiRect::ScaleOf(o);
    if (const Image* image = o.GetComponent<Image>(); image && image->Enabled())
        Quad(rect, degrees, cache.Texture(image->sprite.get()), false, image->color);
    if (const Slider* slider = o.GetComponent<Slider>()) {
        if (!o.GetComponent<Image>()) { // no picture of its own: a plain track
            const Rect track{{rect.min.x, rect.Centre().y - 6 * scale}, {rect.size.x, 12 * scale}};
            Quad(track, 0, cache.White(), false, {0.2f, 0.2f, 0.24f, 1});
        }
        const float knob = (slider->knob ? 1.4f * rect.size.y : 28 * scale);
        const float x = rect.min.x + rect.size.x * slider->NormalizedValue();
        const Rect at{{x - knob / 2, rect.Centre().y - knob / 2}, {knob, knob}};
        if (slider->knob)
            Quad(at, 0, cache.Texture(slider->knob.get()), false, Color{1, 1, 1, 1});
        else
            Quad(at, 0, cache.White(), false, {1, 0.75f, 0.1f, 1});
    }
    if (const Text* text = o.GetComponent<Text>(); text && text->Enabled() && !text->text.empty())
        Label(rect, text->text, static_cast<float>(text->font_size) * scale, static_cast<int>(text->alignment), text->wrap,
              text->color);
}

void Renderer::Quad(const Rect& rect, float degrees, GLuint texture, bool text, const Color& color, glm::vec4 uv)
{
    if (texture != batch_texture || text != batch_text)
        Flush();
    batch_texture = texture;
    batch_text = text;
    const glm::vec2 c = rect.Centre(), h = rect.size * 0.5f;
    const float a = glm::radians(degrees), cs = std::cos(a), sn = std::sin(a);
    auto corner = [&](float sx, float sy, float u, float v) {
        // Screen y grows down, so a positive turn is clockwise on screen.
        const glm::vec2 local{sx * h.x, sy * h.y};
        const glm::vec2 p = c + glm::vec2(local.x * cs - local.y * sn, local.x * sn + local.y * cs);
        batch.push_back({p.x / size.x * 2 - 1, 1 - p.y / size.y * 2, u, v, color.r, color.g, color.b, color.a});
    };
    corner(-1, -1, uv.x, uv.y);
    corner(1, -1, uv.z, uv.y);
    corner(1, 1, uv.z, uv.w);
    corner(-1, -1, uv.x, uv.y);
    corner(1, 1, uv.z, uv.w);
    corner(-1, 1, uv.x, uv.w);
}

void Renderer::Label(const Rect& rect, const std::string& text, float pixels, int alignment, bool wrap, const Color& color)
{
    if (!font->loaded)
        return;
    const float k = pixels / kBakedPixels;
    // Lines: split on newlines, and on blanks where a line would overflow.
    std::vector<std::string> lines;
    std::string line, word;
    auto width = [&](const std::string& s) {
        float w = 0;
        for (char ch : s)
            w += font->Advance(ch) * k;
        return w;
    };
    auto push_word = [&] {
        const std::string tried = line.empty() ? word : line + " " + word;
        if (wrap && !line.empty() && width(tried) > rect.size.x) {
            lines.push_back(line);
            line = word;
        } else {
            line = tried;
        }
        word.clear();
    };
    for (char ch : text) {
        if (ch == '\n') {
            push_word();
            lines.push_back(line);
            line.clear();
        } else if (ch == ' ') {
            push_word();
        } else {
            word += ch;
        }
    }
    push_word();
    lines.push_back(line);

    const float line_height = pixels * 1.2f;
    const int column = alignment % 3, row = alignment / 3;
    float y = rect.min.y + (row == 0 ? 0 : row == 1 ? (rect.size.y - line_height * lines.size()) / 2
                                                    : rect.size.y - line_height * lines.size());
    for (const std::string& l : lines) {
        float x = rect.min.x + (column == 0 ? 0 : column == 1 ? (rect.size.x - width(l)) / 2 : rect.size.x - width(l));
        const float baseline = y + pixels * 0.95f;
        for (char ch : l) {
            const int i = static_cast<unsigned char>(ch) - 32;
            const stbtt_bakedchar& g = font->glyphs[i >= 0 && i < 96 ? i : '?' - 32];
            const Rect glyph{{x + g.xoff * k, baseline + g.yoff * k}, {(g.x1 - g.x0) * k, (g.y1 - g.y0) * k}};
            Quad(glyph, 0, font->texture, true, color,
                 {g.x0 / float(kAtlas), g.y0 / float(kAtlas / 2), g.x1 / float(kAtlas), g.y1 / float(kAtlas / 2)});
            x += g.xadvance * k;
        }
        y += line_height;
    }
}

void Renderer::Flush()
{
    if (batch.empty())
        return;
    glUniform1i(glGetUniformLocation(flat, "text"), batch_text ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batch_texture);
    glBindVertexArray(ui_vao);
    glBindBuffer(GL_ARRAY_BUFFER, ui_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(UiVertex)), batch.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
    glBindVertexArray(0);
    batch.clear();
}

std::vector<unsigned char> Renderer::ReadPixels() const
{
    std::vector<unsigned char> pixels(static_cast<size_t>(size.x * size.y * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows go up from the bottom.
    std::vector<unsigned char> flipped(pixels.size());
    const size_t row = static_cast<size_t>(size.x * 4);
    for (int y = 0; y < size.y; ++y)
        std::copy_n(&pixels[static_cast<size_t>(y) * row], row, &flipped[static_cast<size_t>(size.y - 1 - y) * row]);
    return flipped;
}
