#include "app/window/Renderer.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/physics/NavigationAgent.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehicleController.h"
#include "engine/physics/WalkingController.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Minimap.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <limits>
#include <typeinfo>

namespace {

// The view's six planes (Gribb and Hartmann): what lies wholly outside one is not
// sent at all.
struct ViewPlanes
{
    std::array<glm::vec4, 6> planes;

    explicit ViewPlanes(const glm::mat4& clip_from_world)
    {
        // glm indexes a matrix by column, so the transpose makes t[i] a row. A point is inside
        // when -w <= x <= w, and likewise for y and z, which gives two planes a row: the last row
        // plus it and the last row minus it.
        const glm::mat4 t = glm::transpose(clip_from_world);
        for (int i = 0; i < 3; ++i) {
            planes[static_cast<size_t>(2 * i)] = t[3] + t[i];
            planes[static_cast<size_t>(2 * i + 1)] = t[3] - t[i];
        }
        // With normals of length one, a plane's value at a point is a distance in world units,
        // which Sees can compare with a radius.
        for (glm::vec4& p : planes)
            p /= glm::length(glm::vec3(p));
    }
    bool Sees(glm::vec3 centre, float radius) const
    {
        // A sphere is dropped only when it lies wholly behind one plane. One near a corner of the
        // view may pass though nothing of it shows, which costs a draw but loses no picture.
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius)
                return false;
        return true;
    }
};

constexpr float kNotGround = std::numeric_limits<float>::infinity();

// How much `world` may lengthen a distance: a sphere's radius grows by this.
float Stretch(const glm::mat4& world)
{
    // The columns are the object's axes in the world, so their lengths are its scales: with scales
    // 1, 3 and 2 the result is 3, and a radius of 2 grows to 6.
    return std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                     glm::length(glm::vec3(world[2]))});
}

// Whether this component moves its object (and so all below it) by itself, or
// (a skinned mesh) bends it.
bool Moves(const Component& c)
{
    // This compares exact types: a class derived from one of these does not match and needs its
    // own entry here.
    const std::type_info& type = typeid(c);
    return type == typeid(RigidBody) || type == typeid(Animation) || type == typeid(Animator) ||
           type == typeid(NavigationAgent) || type == typeid(WalkingController) ||
           type == typeid(VehicleController) || type == typeid(CameraRig) ||
           type == typeid(SkinnedMeshRenderer);
}

} // namespace

// Walks one object and all below it, parents first. It only appends to the lists and keeps a
// camera or minimap already found, so these must be reset before a new frame's walk. An inactive
// object hides its whole subtree.
void Renderer::Gather(GameObject& o, bool moves)
{
    if (!o.ActiveSelf())
        return;
    // Once something moves an object, the flag is handed down to its children. It is passed by
    // value, so brothers and sisters are not affected.
    for (size_t i = 0; i < o.ComponentCount() && !moves; ++i)
        moves = Moves(o.ComponentAt(i));
    bool flat = false;
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        const Component& c = o.ComponentAt(i);
        if (const auto* r = dynamic_cast<const MeshRenderer*>(&c); r && r->Enabled() && r->mesh)
            (moves || plain ? moving : still).push_back({r, o.Transform().LocalToWorld()});
        // An object with both a line and particles is still listed once; DrawStrips looks for each
        // of them itself.
        flat = flat || dynamic_cast<const LineRenderer*>(&c) || dynamic_cast<const ParticleSystem*>(&c);
    }
    if (flat)
        flats.push_back(&o);
    // The first active camera and minimap in look-up order.
    if (const Camera* c = o.GetComponent<Camera>(); !camera && c && c->Enabled())
        camera = c;
    if (const Minimap* m = o.GetComponent<Minimap>(); !minimap && m && m->Enabled())
        minimap = m;
    // Orders may repeat here; DrawUi sorts them and drops the duplicates.
    if (const Canvas* c = o.GetComponent<Canvas>())
        orders.push_back(c->sorting_order);
    for (size_t i = 0; i < o.ChildCount(); ++i)
        Gather(o.Child(i), moves);
}

void Renderer::DrawMeshes(Scene& scene)
{
    glm::mat4 view(1);
    float fov = Camera::kFieldOfView, near_clip = Camera::kNearClip, far_clip = Camera::kFarClip;
    glm::vec3 camera_right(1, 0, 0), camera_up(0, 1, 0), eye(0), forward(0, 0, 1);
    if (camera) {
        const Transform& t = camera->Owner().Transform();
        camera_right = t.Right();
        camera_up = t.Up();
        eye = t.Position();
        forward = t.Forward();
        view = glm::inverse(glm::translate(glm::mat4(1), t.Position()) * glm::mat4_cast(t.Rotation()));
        fov = camera->field_of_view;
        near_clip = camera->near_clip;
        far_clip = camera->far_clip;
    }
    // The world is x right, y up, z forward; GL looks down -z: mirror z.
    const float aspect = float(size.x) / float(size.y);
    const glm::mat4 clip_from_world = glm::perspective(glm::radians(fov), aspect, near_clip, far_clip) *
                                      glm::scale(glm::mat4(1), {1, 1, -1}) * view;
    // A screen of UI alone keeps its plain backdrop.
    // Low keeps the plain backdrop: no pass over the screen for the sky.
    sky = (look == Look::Medium || look == Look::High) && camera &&
          (!moving.empty() || !scenery.Batches().empty() || !flats.empty());
    const bool shadows = sky && shadow_size > 0;
    if (shadows)
        DrawShadowMap(eye, forward);
    // The sky's colours from the camera's backdrop: paler towards the horizon.
    const Color bg = camera ? camera->background : Camera::kBackground;
    const glm::vec3 backdrop(bg.r, bg.g, bg.b);
    horizon = glm::mix(backdrop, glm::vec3(0.93f, 0.94f, 0.95f), 0.45f);
    zenith = backdrop * glm::vec3(0.72f, 0.84f, 1.0f);
    // Half way to the sky by 450 m: the far town pales, the near stays clear.
    const float haze = 1.0f / (450.0f * 450.0f);
    for (int use = 0; use < 3; ++use)
        for (int textured = 0; textured < 2; ++textured) {
            const Lit& l = lit[use][textured];
            glUseProgram(l.program);
            glUniform3f(glGetUniformLocation(l.program, "eye"), eye.x, eye.y, eye.z);
            glUniform1f(glGetUniformLocation(l.program, "haze_density"), haze);
            glUniform3f(glGetUniformLocation(l.program, "sky_horizon"), horizon.x, horizon.y, horizon.z);
            glUniform3f(glGetUniformLocation(l.program, "sky_zenith"), zenith.x, zenith.y, zenith.z);
            if (shadows) {
                glUniformMatrix4fv(glGetUniformLocation(l.program, "shadow_from_world"), 1, GL_FALSE,
                                   glm::value_ptr(shadow_from_world));
                glUniform1f(glGetUniformLocation(l.program, "shadow_offset"), shadow_offset);
                const float texel = 1.0f / static_cast<float>(shadow_size);
                glUniform2f(glGetUniformLocation(l.program, "shadow_texel"), texel, texel);
            }
        }
    if (shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow_map);
        glActiveTexture(GL_TEXTURE0);
    }
    DrawWorld(clip_from_world, camera_right, camera_up);
    if (sky)
        DrawSky(clip_from_world);
    DrawMinimap(scene);
}

bool Renderer::SamplesTexture(const Material* m, bool masked) const
{
    // The minimap is too small to show the town's surface textures.
    return m && m->texture && !(m->tile_metres.x > 0 && (!surface_textures || masked));
}

void Renderer::Cull(const glm::mat4& clip_from_world, bool shadow_casters, bool masked)
{
    const ViewPlanes view(clip_from_world);
    auto depth = [&](glm::vec3 centre) { return (clip_from_world * glm::vec4(centre, 1)).w; };
    items.clear();
    for (const Scenery::Placed& p : moving) {
        const gpu::MeshBuffers& b = cache.Buffers(p.renderer->mesh);
        const glm::vec3 centre(p.world * glm::vec4(b.centre, 1));
        if (view.Sees(centre, b.radius * Stretch(p.world)))
            items.push_back({depth(centre), kNotGround, &p, nullptr});
    }
    auto joins = [&](const Scenery::Batch& b) {
        return !b.flat &&
               (shadow_casters || !((b.material && b.material->glow) || SamplesTexture(b.material, masked)));
    };
    // A run's sphere holds its batches' spheres.
    glm::vec3 low(0), high(0);
    auto close_run = [&] {
        if (runs.empty() || runs.back().count == 0)
            return;
        Scenery::Batch& run = runs.back();
        run.centre = (low + high) * 0.5f;
        run.radius = glm::length(high - low) * 0.5f;
        items.push_back({depth(run.centre), kNotGround, nullptr, &run});
    };
    runs.clear();
    runs.reserve(scenery.Batches().size()); // the items keep pointers into it
    for (const Scenery::Batch& b : scenery.Batches()) {
        if (!view.Sees(b.centre, b.radius))
            continue;
        if (!joins(b)) {
            items.push_back({depth(b.centre), b.flat ? b.top : kNotGround, nullptr, &b});
            continue;
        }
        if (!runs.empty() && runs.back().square == b.square &&
            runs.back().first + runs.back().count == b.first) {
            runs.back().count += b.count;
        } else {
            close_run();
            runs.push_back(b);
            low = glm::vec3(std::numeric_limits<float>::max());
            high = glm::vec3(std::numeric_limits<float>::lowest());
        }
        low = glm::min(low, b.centre - b.radius);
        high = glm::max(high, b.centre + b.radius);
    }
    close_run();
    // Nearest first: what lies behind is then mostly turned away by the depth test
    // before it is shaded, which is what a software renderer spends its time on.
    // The level layers of the ground (roads over the grass) hide nothing but the
    // layers under them: they go last, the uppermost first, so what they cover is
    // not shaded twice.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.ground != b.ground ? a.ground > b.ground : a.depth < b.depth;
    });
}

void Renderer::DrawShadowMap(glm::vec3 eye, glm::vec3 forward)
{
    // A sphere round the view's first stretch: its size does not change as the
    // camera turns, so neither does a texel's.
    const float reach = look == Look::High ? 60.0f : 32.0f;
    const float near_clip = camera->near_clip;
    const float tan_y = std::tan(glm::radians(camera->field_of_view) / 2);
    const float tan_x = tan_y * float(size.x) / float(size.y);
    const float middle = (near_clip + reach) / 2;
    float radius = 0;
    for (const float d : {near_clip, reach})
        radius = std::max(radius, glm::length(glm::vec3(tan_x * d, tan_y * d, d - middle)));
    radius = std::ceil(radius);
    const glm::mat4 from_sun = glm::lookAt(glm::vec3(0), -ToSun(), glm::vec3(0, 1, 0));
    // Its centre snapped to whole texels across the sun's view: still things
    // then fall on the same texels as the camera moves, and edges do not crawl.
    const float texel = 2 * radius / static_cast<float>(shadow_size);
    glm::vec3 c(from_sun * glm::vec4(eye + forward * middle, 1));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Casters up to a tall building's height or two above the sphere.
    constexpr float kAbove = 120;
    const glm::mat4 clip_from_world = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                                 -c.z - radius - kAbove, -c.z + radius) *
                                      from_sun;
    shadow_from_world = glm::translate(glm::mat4(1), glm::vec3(0.5f)) *
                        glm::scale(glm::mat4(1), glm::vec3(0.5f)) * clip_from_world;
    shadow_offset = 1.5f * texel;
    shadow_reach = glm::vec4(eye + forward * middle, radius);
    Cull(clip_from_world, true, false);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer);
    glViewport(0, 0, shadow_size, shadow_size);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The faces turned from the sun alone (the plain renderer's too): half the
    // work, and a lit face never meets its own depth in the map, so it cannot
    // shade itself.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    const bool view_mirrors = glm::determinant(glm::mat3(clip_from_world)) > 0;
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depth_program);
    const GLint clip_at = glGetUniformLocation(depth_program, "clip_from_model");
    // The ground, the roads and their markings lie level: they would fill the map
    // and shade nothing, so they cast nothing.
    auto level = [&](const Scenery::Placed& p) {
        const gpu::MeshBuffers& b = cache.Buffers(p.renderer->mesh);
        const glm::vec3 low = b.low, high = b.high;
        float bottom = std::numeric_limits<float>::max(), top = std::numeric_limits<float>::lowest();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 at(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                               corner & 4 ? high.z : low.z);
            const float y = (p.world * glm::vec4(at, 1)).y;
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
        return top - bottom < 0.05f;
    };
    for (const Item& item : items) {
        if (item.batch ? item.batch->flat : level(*item.alone))
            continue;
        if (const Scenery::Batch* b = item.batch) {
            glFrontFace(view_mirrors ? GL_CW : GL_CCW);
            glBindVertexArray(scenery.Vao());
            glUniformMatrix4fv(clip_at, 1, GL_FALSE, glm::value_ptr(clip_from_world));
            glDrawElements(GL_TRIANGLES, b->count, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(b->first) * sizeof(uint32_t)));
            continue;
        }
        const gpu::MeshBuffers& b = cache.Buffers(item.alone->renderer->mesh);
        if (b.ranges.empty())
            continue;
        glFrontFace(view_mirrors != (glm::determinant(glm::mat3(item.alone->world)) < 0) ? GL_CW : GL_CCW);
        glBindVertexArray(b.vao);
        glUniformMatrix4fv(clip_at, 1, GL_FALSE, glm::value_ptr(clip_from_world * item.alone->world));
        // The sub-meshes lie one after another: one call for them all.
        const GLsizei count = b.ranges.back().first + b.ranges.back().second - b.ranges.front().first;
        glDrawElements(
            GL_TRIANGLES, count, GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<uintptr_t>(b.ranges.front().first) * sizeof(uint32_t)));
    }
    glBindVertexArray(0);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
}

void Renderer::DrawSky(const glm::mat4& clip_from_world)
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(sky_program);
    glUniformMatrix4fv(glGetUniformLocation(sky_program, "world_from_clip"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(clip_from_world)));
    glUniform3f(glGetUniformLocation(sky_program, "sky_horizon"), horizon.x, horizon.y, horizon.z);
    glUniform3f(glGetUniformLocation(sky_program, "sky_zenith"), zenith.x, zenith.y, zenith.z);
    glBindVertexArray(sky_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void Renderer::DrawWorld(const glm::mat4& clip_from_world, glm::vec3 camera_right, glm::vec3 camera_up,
                         glm::vec3 mask)
{
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    if (!plain)
        glEnable(GL_CULL_FACE);
    const bool masked = mask.z > 0;
    const Lit* programs = lit[masked ? kMasked : kMain];
    // What lies wholly beyond the shadow map's sphere is drawn without reading it.
    const bool shadows = !masked && shadow_size > 0 && sky;
    auto beyond_shadows = [&](glm::vec3 centre, float radius) {
        return shadows && glm::distance(centre, glm::vec3(shadow_reach)) > shadow_reach.w + radius;
    };
    if (masked)
        for (int textured = 0; textured < 2; ++textured) {
            glUseProgram(programs[textured].program);
            glUniform3f(glGetUniformLocation(programs[textured].program, "mask"), mask.x, mask.y, mask.z);
        }
    world_program = programs[1].program;
    glActiveTexture(GL_TEXTURE0);
    // Most of a town lies behind the camera or off the minimap.
    Cull(clip_from_world, false, masked);
    // Meshes drawn alone carry no colours of their own: theirs is the tint alone.
    glVertexAttrib4f(gpu::kColour, 1, 1, 1, 1);
    glVertexAttrib4f(gpu::kPlainColour, 1, 1, 1, 1);
    const Lit* in_use = nullptr;
    // `box`: the mesh's lowest corner, for a material measured in metres on an
    // object drawn alone; none for merged scenery, which carries its coordinates
    // and colours.
    auto draw = [&](const Material* m, const glm::mat4& world, GLsizei first, GLsizei count, bool beyond,
                    const glm::vec3* box) {
        const bool metres = m && m->tile_metres.x > 0;
        const bool textured = SamplesTexture(m, masked);
        const Lit& l = (beyond ? lit[kBeyondShadows] : programs)[textured];
        if (&l != in_use) {
            glUseProgram(l.program);
            in_use = &l;
        }
        glUniformMatrix4fv(l.clip, 1, GL_FALSE, glm::value_ptr(clip_from_world * world));
        glUniformMatrix4fv(l.world, 1, GL_FALSE, glm::value_ptr(world));
        glUniformMatrix3fv(l.normal, 1, GL_FALSE, glm::value_ptr(glm::inverseTranspose(glm::mat3(world))));
        Color c = !box ? Color{1, 1, 1, 1} : m ? m->color : Color{0.8f, 0.8f, 0.8f, 1};
        if (box && m && m->texture && !textured) {
            const glm::vec3 average = cache.AverageColour(m->texture.get());
            c = {c.r * average.r, c.g * average.g, c.b * average.b, c.a};
        }
        glUniform4f(l.tint, c.r, c.g, c.b, c.a);
        glUniform1f(l.glow, m && m->glow ? 1.0f : 0.0f);
        const glm::vec2 offset = m ? m->main_texture_offset : glm::vec2(0),
                        scale = !m       ? glm::vec2(1)
                                : metres ? m->main_texture_scale / m->tile_metres
                                         : m->main_texture_scale;
        glUniform4f(l.uv, offset.x, offset.y, scale.x, scale.y);
        const glm::vec3 stretch = metres && box ? gpu::AxisScale(world) : glm::vec3(0);
        glUniform3f(l.surface_scale, stretch.x, stretch.y, stretch.z);
        if (box)
            glUniform3f(l.surface_low, box->x, box->y, box->z);
        if (textured) {
            glBindTexture(GL_TEXTURE_2D, cache.TextureName(m->texture.get()));
            glBindSampler(0, metres ? surface_sampler : 0);
        }
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
        ++draw_calls;
    };
    // Meshes wind counter-clockwise round their outward normals, seen in the
    // world's own axes. GL without a mirror (its perspective alone turns
    // handedness round) sees those counter-clockwise on screen; each mirror on
    // the way (the view's, an object's negative scale) turns them over.
    const bool view_mirrors = glm::determinant(glm::mat3(clip_from_world)) > 0;
    for (const Item& item : items) {
        if (const Scenery::Batch* b = item.batch) {
            // Placed in the world already, mirrored ones wound back.
            glFrontFace(view_mirrors ? GL_CW : GL_CCW);
            glBindVertexArray(scenery.Vao());
            draw(b->material, glm::mat4(1), b->first, b->count, beyond_shadows(b->centre, b->radius),
                 nullptr);
            continue;
        }
        const MeshRenderer& r = *item.alone->renderer;
        const glm::mat4& world = item.alone->world;
        const gpu::MeshBuffers& b = cache.Buffers(r.mesh);
        const bool mirrored = glm::determinant(glm::mat3(world)) < 0;
        glFrontFace(view_mirrors != mirrored ? GL_CW : GL_CCW);
        glBindVertexArray(b.vao);
        const bool beyond =
            beyond_shadows(glm::vec3(world * glm::vec4(b.centre, 1)), b.radius * Stretch(world));
        for (size_t i = 0; i < b.ranges.size(); ++i)
            draw(r.materials.empty() ? nullptr : r.materials[std::min(i, r.materials.size() - 1)].get(),
                 world, b.ranges[i].first, b.ranges[i].second, beyond, &b.low);
    }
    glBindVertexArray(0);
    glBindSampler(0, 0);
    // Strips and particles are flat, turned any way: both faces.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glUseProgram(world_program);
    DrawStrips(clip_from_world, camera_right, camera_up);
    glBindSampler(0, 0);
}

void Renderer::DrawWorldTriangles(const std::vector<float>& vertices, const Color& tint, GLuint texture)
{
    if (vertices.empty())
        return;
    glUniform4f(glGetUniformLocation(world_program, "tint"), tint.r, tint.g, tint.b, tint.a);
    glUniform4f(glGetUniformLocation(world_program, "uv_transform"), 0, 0, 1, 1);
    glUniform1f(glGetUniformLocation(world_program, "glow"), 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(world_vao);
    glBindBuffer(GL_ARRAY_BUFFER, world_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 8));
    ++draw_calls;
    glBindVertexArray(0);
}

void Renderer::DrawStrips(const glm::mat4& clip_from_world, glm::vec3 camera_right, glm::vec3 camera_up)
{
    const ViewPlanes view(clip_from_world);
    const GLint clip_at = glGetUniformLocation(world_program, "clip_from_model");
    const GLint world_at = glGetUniformLocation(world_program, "world_from_model");
    const GLint normal_at = glGetUniformLocation(world_program, "normal_from_model");
    glUniform3f(glGetUniformLocation(world_program, "surface_scale"), 0, 0, 0); // strips carry metres
    auto place = [&](const glm::mat4& world) {
        glUniformMatrix4fv(clip_at, 1, GL_FALSE, glm::value_ptr(clip_from_world * world));
        glUniformMatrix4fv(world_at, 1, GL_FALSE, glm::value_ptr(world));
        glUniformMatrix3fv(normal_at, 1, GL_FALSE, glm::value_ptr(glm::inverseTranspose(glm::mat3(world))));
    };
    std::vector<float>& v = particle_vertices;
    auto corner = [&](glm::vec3 p, glm::vec3 n, float s, float t) {
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, s, t});
    };
    for (const GameObject* flat : flats) {
        const GameObject& o = *flat;
        if (const LineRenderer* line = o.GetComponent<LineRenderer>();
            line && line->Enabled() && line->points.size() >= 2) {
            const LineStrips::Strip& strip = lines.Update(*line);
            const glm::mat4 world = line->use_world_space ? glm::mat4(1) : o.Transform().LocalToWorld();
            const float stretch = Stretch(world);
            const Material* m = line->material.get();
            Color tint = m ? m->color : Color{0.1f, 0.1f, 0.1f, 1};
            const Texture* texture = m ? m->texture.get() : nullptr;
            if (texture && m->tile_metres.x > 0 && !surface_textures) {
                const glm::vec3 average = cache.AverageColour(texture);
                tint = {tint.r * average.r, tint.g * average.g, tint.b * average.b, tint.a};
                texture = nullptr;
            }
            place(world);
            glUniform4f(glGetUniformLocation(world_program, "tint"), tint.r, tint.g, tint.b, tint.a);
            glUniform1f(glGetUniformLocation(world_program, "glow"), m && m->glow ? 1.0f : 0.0f);
            // The strip's coordinates are metres across and along it.
            const glm::vec2 scale = !m                     ? glm::vec2(1)
                                    : m->tile_metres.x > 0 ? m->main_texture_scale / m->tile_metres
                                                           : m->main_texture_scale;
            const glm::vec2 offset = m ? m->main_texture_offset : glm::vec2(0);
            glUniform4f(glGetUniformLocation(world_program, "uv_transform"), offset.x, offset.y, scale.x,
                        scale.y);
            glBindTexture(GL_TEXTURE_2D, cache.TextureName(texture));
            glBindSampler(0, texture && m->tile_metres.x > 0 ? surface_sampler : 0);
            glBindVertexArray(strip.vao);
            // Chunks in view that lie side by side in the buffer go in one call.
            GLint first = 0;
            GLsizei count = 0;
            for (const LineStrips::Chunk& c : strip.chunks) {
                const glm::vec3 centre(world * glm::vec4((c.low + c.high) * 0.5f, 1));
                if (c.count == 0 || !view.Sees(centre, glm::length(c.high - c.low) * 0.5f * stretch))
                    continue;
                if (count > 0 && first + count == c.first) {
                    count += c.count;
                    continue;
                }
                if (count > 0) {
                    glDrawArrays(GL_TRIANGLES, first, count);
                    ++draw_calls;
                }
                first = c.first;
                count = c.count;
            }
            if (count > 0) {
                glDrawArrays(GL_TRIANGLES, first, count);
                ++draw_calls;
            }
            glBindVertexArray(0);
        }
        // Low quality draws no effects.
        if (const ParticleSystem* ps = o.GetComponent<ParticleSystem>();
            ps && ps->Enabled() && !ps->Particles().empty() && !(ps->effect && look == Look::Low)) {
            v.clear();
            // Each a hexagon facing the camera: a puff, not a square.
            constexpr float kCos[] = {1, 0.5f, -0.5f, -1, -0.5f, 0.5f},
                            kSin[] = {0, 0.866f, 0.866f, 0, -0.866f, -0.866f};
            for (const auto& p : ps->Particles()) {
                const float half = ps->SizeOf(p) * 0.5f;
                const glm::vec3 r = camera_right * half, u = camera_up * half, up(0, 1, 0);
                for (int k = 0; k < 6; ++k) {
                    const int next = (k + 1) % 6;
                    corner(p.position, up, 0.5f, 0.5f);
                    corner(p.position + r * kCos[k] + u * kSin[k], up, 0.5f + kCos[k] * 0.5f,
                           0.5f + kSin[k] * 0.5f);
                    corner(p.position + r * kCos[next] + u * kSin[next], up, 0.5f + kCos[next] * 0.5f,
                           0.5f + kSin[next] * 0.5f);
                }
            }
            place(glm::mat4(1));
            DrawWorldTriangles(v, ps->color, cache.White());
        }
    }
}
