#pragma once
#include "app/window/Gpu.h"
#include "app/window/LineStrips.h"
#include "app/window/Scenery.h"
#include "app/window/SpriteAtlas.h"
#include "engine/render/Minimap.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

class Scene;
class Camera;
class GameObject;
struct Rect;
struct Color;
class Sprite;

// Draws what the engine describes: the scene's mesh renderers from its camera,
// lit by a sun, then each canvas's UI in hierarchy order, then an ad that covers
// the screen. Needs a current GL 3.3 core (or GLES 3) context.
//
// The look: the sun's light per pixel over a sky-and-ground ambient, the far
// town hazed into a sky that fades from the horizon up to its zenith, with the
// sun's disc in it; at medium and high the sun casts shadows from a map fitted
// to the part of the view near the camera. Low has no shadows; the first look
// (a sun and a flat ambient over a plain sky, the town's surfaces in their
// textures' average colours) is kept to measure against. At medium and high
// the town's surfaces take their textures in metres (Material::tile_metres) by
// box projection; low draws them in their textures' average colours. A glowing
// material is drawn at its own colour. The light is reckoned a vertex at a time
// (the faces are flat); the shadow and the haze a pixel at a time.
//
// Back faces of meshes are culled and still scenery is merged (Scenery); a
// plain renderer draws every renderer alone and both faces of every triangle,
// as a reference the shortcuts must look like.
class Renderer
{
public:
    enum class Look
    {
        First, // the game's first look: a sun, a flat ambient, one colour of sky
        Low,   // sky-and-ground light; no shadows, no haze, no surface textures
        Medium,
        High // shadows sharper, softer-edged and reaching further
    };
    // Where the sun is, seen from the ground (all but the first look).
    static glm::vec3 ToSun();

    explicit Renderer(glm::ivec2 size, bool plain = false, Look look = Look::Medium);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Resize(glm::ivec2 size);
    void Draw(Scene& scene);
    // The last frame, RGBA rows from the top.
    std::vector<unsigned char> ReadPixels() const;
    glm::ivec2 Size() const { return size; }
    int DrawCalls() const { return draw_calls; } // in the last frame
    void SetLook(Look look);
    Look CurrentLook() const { return look; }

private:
    struct Font;
    struct UiVertex
    {
        float x, y, u, v, r, g, b, a;
    };

    // What the frame draws, from one walk over the active objects: `moves` says
    // whether something of the engine moves the object or one above it.
    void Gather(GameObject& object, bool moves);
    void DrawMeshes(Scene& scene);
    // The world through `clip_from_world`; a mask (centre x, y, radius in GL window
    // pixels; radius 0: none) keeps it inside a circle.
    void DrawWorld(const glm::mat4& clip_from_world, glm::vec3 camera_right, glm::vec3 camera_up,
                   glm::vec3 mask = glm::vec3(0));
    // Culls what lies in view of `clip_from_world` into `items`, nearest first.
    // Scenery batches of one square in view that lie one after another go in one
    // item if each may: for `shadow_casters`, any that is not level; else any that
    // is not level, does not glow and is drawn untextured.
    void Cull(const glm::mat4& clip_from_world, bool shadow_casters, bool masked);
    // Whether material `m` is drawn with its texture (the minimap's view if `masked`).
    bool SamplesTexture(const Material* m, bool masked) const;
    // The sun's depth over the part of the view near the camera at `eye`.
    void DrawShadowMap(glm::vec3 eye, glm::vec3 forward);
    void DrawSky(const glm::mat4& clip_from_world);
    void BuildPrograms();
    void DrawMinimap(Scene& scene);
    void DrawMapLabels(const Minimap& map, const Rect& rect, glm::vec3 at); // the roads' names
    // Lines as flat strips facing up (their chunks in view), particles as quads facing the camera.
    void DrawStrips(const glm::mat4& clip_from_world, glm::vec3 camera_right, glm::vec3 camera_up);
    void DrawWorldTriangles(const std::vector<float>& vertices, const Color& tint, GLuint texture);
    void DrawUi(Scene& scene);
    // Draws the objects of sorting order `pass` under `object`, which is of `order`.
    void DrawUiObject(GameObject& object, int order, int pass);
    void DrawUiParts(GameObject& object);
    // The ad banner and the full-screen ad, over every canvas.
    void DrawOverlay();
    void DrawFocus(); // a frame round the control with the keyboard's focus
    void FocusFrame(const Rect& rect, float scale);
    void Quad(const Rect& rect, float degrees, GLuint texture, const Color& color,
              glm::vec4 uv = {0, 0, 1, 1});
    // A plain rectangle, drawn from the font's atlas so it joins the text's batch.
    void Fill(const Rect& rect, float degrees, const Color& color);
    // A picture from the sprite atlas, or a plain rectangle when it cannot be read.
    void Picture(const Rect& rect, float degrees, const Sprite* sprite, const Color& color);
    // Text laid out in `rect`, turned `degrees` clockwise about its middle.
    void Label(const Rect& rect, const std::string& text, float pixels, int alignment, bool wrap,
               const Color& color, float degrees = 0);
    // Sends the frame's UI: one upload, then a draw call a run of one texture.
    void Flush();

    glm::ivec2 size;
    bool plain;
    Look look;
    GLsync drawn = nullptr; // the last frame's end
    int draw_calls = 0;
    gpu::Cache cache;
    SpriteAtlas atlas;
    LineStrips lines;
    struct Lit
    {
        GLuint program = 0;
        GLint clip = -1, world = -1, normal = -1, tint = -1, uv = -1, surface_scale = -1, surface_low = -1,
              glow = -1;
    };
    // Each look's programs, built when first drawn and kept: the look may change
    // from frame to frame (the bench measures them in turn).
    // Masked for the minimap, the main view's, and the main view's beyond the
    // shadow map's reach (no time spent on reading it).
    enum Use
    {
        kMain,
        kMasked,
        kBeyondShadows
    };
    Lit programs_by_look[4][3][2]; // look, use, textured
    Lit (*lit)[2] = nullptr;       // the look's
    glm::vec4 shadow_reach{0};     // the sphere the map covers: centre, radius
    GLuint depth_program = 0, sky_program = 0, sky_vao = 0;
    GLuint shadow_maps[2] = {}, shadow_framebuffers[2] = {}; // medium's and high's
    GLuint shadow_map = 0, shadow_framebuffer = 0;           // the look's
    int shadow_size = 0;                                     // texels a side; 0: no shadows
    glm::mat4 shadow_from_world{1};                          // into the map's [0, 1] cube
    float shadow_offset = 0;                                 // metres: a receiver's step off its face
    bool sky = false;                                        // the frame has a world under a sky
    glm::vec3 horizon{0}, zenith{0};                         // the sky's colours this frame
    // How the look reads textures measured in metres: the town's surfaces, most
    // of the screen. 0: as each texture says (filtered within and between mip levels).
    GLuint surface_sampler = 0;
    GLuint surface_samplers[2] = {}; // medium's, high's
    bool surface_textures = false;   // the look reads them; if not, their average colours stand in
    GLuint flat = 0;
    GLuint world_program = 0; // the lit, textured program of the world being drawn
    GLuint ui_vao = 0, ui_vbo = 0;
    GLuint world_vao = 0, world_vbo = 0;
    // The frame gathered, kept from frame to frame for their room.
    const Camera* camera = nullptr;
    const Minimap* minimap = nullptr;
    std::vector<Minimap::Label> map_labels;
    std::vector<Scenery::Placed> still, moving; // offered to the scenery; drawn alone
    std::vector<const GameObject*> flats;       // with a line or particles, in look-up order
    Scenery scenery;
    struct Item
    {
        float depth;
        float ground; // a level layer's top (the higher drawn first, after all else); +inf: not one
        const Scenery::Placed* alone; // a renderer drawn alone, or else
        const Scenery::Batch* batch;  // merged scenery
    };
    std::vector<Item> items;
    std::vector<Scenery::Batch> runs; // batches merged in one item; none are glow or textured
    std::vector<float> particle_vertices;
    struct UiDraw
    {
        GLint first;
        GLsizei count;
        GLuint texture;
    };
    std::vector<UiVertex> batch; // the frame's UI
    std::vector<UiDraw> ui_draws;
    std::vector<int> orders; // the canvases' sorting orders, lowest first
    std::unique_ptr<Font> font;
};
