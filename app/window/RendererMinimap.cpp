#include "app/window/Renderer.h"
#include "app/window/RendererFont.h"

#include "engine/core/Engine.h"
#include "engine/render/Minimap.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

// From above, north (+z) up, centred on the minimap's target, inside the circle
// of the UI object "MiniMapCircle" while that is active; the roads' names and
// the target's marker join the UI's batch first, so the circle's own pictures
// lie over them.
void Renderer::DrawMinimap(Scene& scene)
{
    GameObject* circle = scene.Find("MiniMapCircle");
    const Minimap* map = minimap;
    const GameObject* target = map ? map->target.Get() : nullptr;
    if (!circle || !target)
        return;
    const Rect r = UiRect::Of(*circle);
    const glm::vec3 at = target->Transform().Position();
    const float half = map->view_size / 2;
    const glm::mat4 look_down = glm::lookAt(at + glm::vec3(0, map->height, 0), at, glm::vec3(0, 0, 1));
    // lookAt is right-handed: with +z up the screen, world +x falls to the left; mirror x back.
    const glm::mat4 clip_from_world = glm::ortho(-half, half, -half, half, 0.1f, map->height * 2) *
                                      glm::scale(glm::mat4(1), {-1, 1, 1}) * look_down;
    const int x = static_cast<int>(r.min.x), y = static_cast<int>(size.y - r.Max().y);
    const int w = static_cast<int>(r.size.x), h = static_cast<int>(r.size.y);
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClear(GL_DEPTH_BUFFER_BIT);
    const glm::vec3 mask(x + w / 2.0f, y + h / 2.0f, std::min(w, h) / 2.0f);
    DrawWorld(clip_from_world, {1, 0, 0}, {0, 0, 1}, mask);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size.x, size.y);
    if (map->view_size > 0)
        DrawMapLabels(*map, r, at);
    if (map->marker && map->view_size > 0) {
        const glm::vec2 across = r.size * (map->marker_size / map->view_size);
        Picture({r.Centre() - across * 0.5f, across}, map->MarkerTurn(), map->marker.get(), {1, 1, 1, 1});
    }
}

// White names on dark bands, which show on roads, grass and roofs alike; text a
// little smaller than its band. Kept inside the frame's ring, which covers the
// map's rim.
void Renderer::DrawMapLabels(const Minimap& map, const Rect& r, glm::vec3 at)
{
    constexpr float kInsideFrame = 0.86f;       // of the map's radius; the ring covers the rest
    constexpr float kText = 0.8f, kEnds = 0.4f; // of the band's height: the letters' size, the ends' room
    if (!font->loaded)
        return;
    const float metre = r.size.x / map.view_size; // pixels
    const float band = map.label_size * metre;
    map.Labels(
        map.view_size / 2 * kInsideFrame,
        [this](const std::string& text) { return font->Width(text, kText) + kEnds; }, map_labels);
    for (const Minimap::Label& label : map_labels) {
        const glm::vec2 middle = r.Centre() + glm::vec2(label.centre.x - at.x, at.z - label.centre.y) * metre;
        const float degrees = glm::degrees(std::atan2(-label.reading.y, label.reading.x)); // screen y down
        const glm::vec2 extent(font->Width(*label.text, band * kText) + band * kEnds, band);
        const Rect place{middle - extent * 0.5f, extent};
        Fill(place, degrees, {0.08f, 0.09f, 0.1f, 0.65f});
        Label(place, *label.text, band * kText, 4, false, {1, 1, 1, 1}, degrees);
    }
}
