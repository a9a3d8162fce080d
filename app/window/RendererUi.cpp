/*
 * Draws the UI in painter's order, with the depth test off and blending on. The canvases are
 * walked once per distinct sorting order, and pictures become textured quads in one vertex batch,
 * beside a list of runs that share a texture. The focus frame and the overlay are added after the
 * last pass. Flush then uploads the batch and draws the runs in the order they were added, so
 * later quads cover earlier ones.
 */
#include "app/window/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <tuple>

void Renderer::DrawUi(Scene& scene)
{
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(flat);
    glUniform1i(glGetUniformLocation(flat, "surface"), 0);
    // One pass a sorting order, lowest first; each draws the objects of its order
    // (the walk gathered the active canvases' orders).
    std::sort(orders.begin(), orders.end());
    // Unique drops only equal neighbours, so the sort has to come first: 3, 0, 3 becomes 0, 3. An
    // order left in twice would draw its objects twice.
    orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
    for (const int order : orders)
        for (size_t i = 0; i < scene.RootCount(); ++i)
            if (const Canvas* canvas = scene.Root(i).GetComponent<Canvas>())
                DrawUiObject(scene.Root(i), canvas->sorting_order, order);
    DrawFocus();
    DrawOverlay();
    Flush();
}

void Renderer::DrawFocus()
{
    if (GameObject* focused = UiFocus::Shown() ? UiFocus::Focused() : nullptr)
        FocusFrame(UiRect::Of(*focused), UiRect::ScaleOf(*focused));
}

// A light frame on a dark one, so it shows on any picture.
void Renderer::FocusFrame(const Rect& r, float scale)
{
    // At scale 1 the dark frame reaches from 7 outside the rectangle to 1 inside, the light one
    // from 5 to 1 outside, so 2 of dark show on either side of the light.
    for (const auto& [out, width, color] : {std::tuple(7.0f, 8.0f, Color{0.05f, 0.05f, 0.08f, 0.9f}),
                                            std::tuple(5.0f, 4.0f, Color{1, 0.86f, 0.2f, 1})}) {
        const float o = out * scale, w = width * scale;
        const glm::vec2 min = r.min - o, size = r.size + 2 * o;
        Fill({min, {size.x, w}}, 0, color);
        Fill({{min.x, min.y + size.y - w}, {size.x, w}}, 0, color);
        // The sides leave out the strips already filled at top and bottom: the dark colour is
        // slightly see-through and would look denser where it overlapped.
        Fill({{min.x, min.y + w}, {w, size.y - 2 * w}}, 0, color);
        Fill({{min.x + size.x - w, min.y + w}, {w, size.y - 2 * w}}, 0, color);
    }
}

void Renderer::DrawUiObject(GameObject& o, int order, int pass)
{
    if (!o.ActiveSelf())
        return;
    // A nested canvas sets the order for itself and all below it, until a deeper canvas sets
    // another.
    if (const Canvas* canvas = o.GetComponent<Canvas>())
        order = canvas->sorting_order;
    if (order == pass)
        DrawUiParts(o);
    // Children are visited even when this object is not in the pass, since a canvas further down
    // may be.
    for (size_t i = 0; i < o.ChildCount(); ++i)
        DrawUiObject(o.Child(i), order, pass);
}

void Renderer::DrawUiParts(GameObject& o)
{
    const Image* image = o.GetComponent<Image>();
    const Slider* slider = o.GetComponent<Slider>();
    const Text* text = o.GetComponent<Text>();
    if (!image && !slider && !text) // most of a canvas only lays out what is below it
        return;
    const Rect rect = UiRect::Of(o);
    const float scale = UiRect::ScaleOf(o);
    if (image && image->Enabled()) {
        const float degrees = o.Transform().EulerAngles().z;
        if (image->sprite)
            Picture(rect, degrees, image->sprite.get(), image->color);
        else
            Fill(rect, degrees, image->color);
    }
    if (slider) {
        if (!image) { // no picture of its own: a plain track
            const Rect track{{rect.min.x, rect.Centre().y - 6 * scale}, {rect.size.x, 12 * scale}};
            Fill(track, 0, {0.2f, 0.2f, 0.24f, 1});
        }
        const float knob = (slider->knob ? 1.4f * rect.size.y : 28 * scale);
        // The knob is centred on the value: a track from 100, 200 wide, at 0.25 puts it at 150. At
        // either end half of it hangs over.
        const float x = rect.min.x + rect.size.x * slider->NormalizedValue();
        const Rect at{{x - knob / 2, rect.Centre().y - knob / 2}, {knob, knob}};
        if (slider->knob)
            Picture(at, 0, slider->knob.get(), Color{1, 1, 1, 1});
        else
            Fill(at, 0, {1, 0.75f, 0.1f, 1});
    }
    if (text && text->Enabled() && !text->text.empty())
        Label(rect, text->text, static_cast<float>(text->font_size) * scale,
              static_cast<int>(text->alignment), text->wrap, text->color);
}

void Renderer::Picture(const Rect& rect, float degrees, const Sprite* sprite, const Color& color)
{
    const SpriteAtlas::Place place = atlas.Find(sprite);
    if (place.texture)
        Quad(rect, degrees, place.texture, color, place.uv);
    else
        Fill(rect, degrees, color); // as a white texture would have drawn it
}

void Renderer::Quad(const Rect& rect, float degrees, GLuint texture, const Color& color, glm::vec4 uv)
{
    // Only the last run can grow, which keeps the painting order: quads with textures A, A, B, A
    // make three runs of 12, 6 and 6 vertices.
    if (ui_draws.empty() || ui_draws.back().texture != texture)
        ui_draws.push_back({static_cast<GLint>(batch.size()), 0, texture});
    ui_draws.back().count += 6;
    const glm::vec2 c = rect.Centre(), h = rect.size * 0.5f;
    const float a = glm::radians(degrees), cs = std::cos(a), sn = std::sin(a);
    auto corner = [&](float sx, float sy, float u, float v) {
        // Screen y grows down, so a positive turn is clockwise on screen.
        const glm::vec2 local{sx * h.x, sy * h.y};
        const glm::vec2 p = c + glm::vec2(local.x * cs - local.y * sn, local.x * sn + local.y * cs);
        // Pixels become clip coordinates with y turned over: in a window 800 wide, x 200 gives
        // -0.5, and y 0, the top edge, gives 1.
        batch.push_back(
            {p.x / size.x * 2 - 1, 1 - p.y / size.y * 2, u, v, color.r, color.g, color.b, color.a});
    };
    corner(-1, -1, uv.x, uv.y);
    corner(1, -1, uv.z, uv.y);
    corner(1, 1, uv.z, uv.w);
    corner(-1, -1, uv.x, uv.y);
    corner(1, 1, uv.z, uv.w);
    corner(-1, 1, uv.x, uv.w);
}

void Renderer::Flush()
{
    if (batch.empty())
        return;
    atlas.Update();
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(ui_vao);
    glBindBuffer(GL_ARRAY_BUFFER, ui_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(UiVertex)), batch.data(),
                 GL_STREAM_DRAW);
    for (const UiDraw& d : ui_draws) {
        glBindTexture(GL_TEXTURE_2D, d.texture);
        glDrawArrays(GL_TRIANGLES, d.first, d.count);
        ++draw_calls;
    }
    glBindVertexArray(0);
    // The runs index into the batch, so the two are emptied together.
    batch.clear();
    ui_draws.clear();
}
