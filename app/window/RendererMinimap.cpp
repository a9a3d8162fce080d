#include "app/window/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/Minimap.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

// From above, north (+z) up, centred on the minimap's target, inside the circle
// of the UI object "MiniMapCircle" while that is active; the target's marker
// joins the UI's batch first, so the circle's own pictures lie over it.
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
    if (map->marker && map->view_size > 0) {
        const glm::vec2 across = r.size * (map->marker_size / map->view_size);
        Picture({r.Centre() - across * 0.5f, across}, map->MarkerTurn(), map->marker.get(), {1, 1, 1, 1});
    }
}
