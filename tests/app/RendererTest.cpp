#include "app/window/Renderer.h"
#include "app/Session.h"
#include "app/window/Window.h"
#include "engine/io/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Minimap.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScene.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <stb_image.h> // the implementations are in Debian's libstb
#include <stb_image_write.h>

// Counts what the program allocates, for the test that a frame allocates
// nothing. Every form is replaced alike, so what one allocates another frees.
namespace {
std::atomic<long> allocations = 0;

void* Allocate(size_t bytes, size_t alignment = alignof(std::max_align_t)) noexcept
{
    ++allocations;
    bytes = std::max<size_t>(bytes, 1);
    return alignment <= alignof(std::max_align_t)
               ? std::malloc(bytes)
               : std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
}

void* AllocateOrThrow(size_t bytes, size_t alignment = alignof(std::max_align_t))
{
    if (void* p = Allocate(bytes, alignment))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(size_t bytes)
{
    return AllocateOrThrow(bytes);
}
void* operator new[](size_t bytes)
{
    return AllocateOrThrow(bytes);
}
void* operator new(size_t bytes, std::align_val_t a)
{
    return AllocateOrThrow(bytes, static_cast<size_t>(a));
}
void* operator new[](size_t bytes, std::align_val_t a)
{
    return AllocateOrThrow(bytes, static_cast<size_t>(a));
}
void* operator new(size_t bytes, const std::nothrow_t&) noexcept
{
    return Allocate(bytes);
}
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept
{
    return Allocate(bytes);
}
void* operator new(size_t bytes, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return Allocate(bytes, static_cast<size_t>(a));
}
void* operator new[](size_t bytes, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return Allocate(bytes, static_cast<size_t>(a));
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

// The renderer's shortcuts (back faces culled, scenery merged) against a plain
// renderer that draws every triangle of every renderer alone: the frames must
// match but for the odd pixel along an edge, where the same triangle placed in
// another order of sums rounds the other way. Geometry gone missing shows as a
// patch of differing pixels, which is what is counted.

namespace {

const bool kOffscreen =
    (setenv("SDL_VIDEODRIVER", "offscreen", 1), setenv("SDL_AUDIODRIVER", "dummy", 1), true);

constexpr glm::ivec2 kSize{640, 360};

struct Difference
{
    int pixels = 0;  // differing by more than rounding
    int patches = 0; // differing pixels whose eight neighbours all differ too
};

Difference Compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    std::vector<bool> differs(static_cast<size_t>(kSize.x * kSize.y));
    Difference d;
    for (size_t i = 0; i < differs.size(); ++i)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(a[i * 4 + c] - b[i * 4 + c]) > 8) {
                differs[i] = true;
                ++d.pixels;
                break;
            }
    for (int y = 1; y + 1 < kSize.y; ++y)
        for (int x = 1; x + 1 < kSize.x; ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1 && all; ++dx)
                    all = differs[static_cast<size_t>((y + dy) * kSize.x + x + dx)];
            d.patches += all;
        }
    return d;
}

struct Shot
{
    const char* name;
    glm::vec3 position;
    glm::vec3 degrees;
};

void ExpectAlike(Scene& scene, Renderer& plain, Renderer& quick)
{
    plain.Draw(scene);
    const std::vector<unsigned char> expected = plain.ReadPixels();
    quick.Draw(scene);
    const Difference d = Compare(expected, quick.ReadPixels());
    EXPECT_EQ(d.patches, 0);
    EXPECT_LT(d.pixels, kSize.x * kSize.y / 500);
}

// Each view drawn both ways, with nothing stepped between.
void ExpectAlike(Scene& scene, Transform& eye, std::initializer_list<Shot> shots,
                 Renderer::Look look = Renderer::Look::Medium)
{
    Renderer plain(kSize, true, look), quick(kSize, false, look);
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        eye.SetPosition(shot.position);
        eye.SetEulerAngles(shot.degrees);
        ExpectAlike(scene, plain, quick);
    }
}

// The shipped scenes in a fresh data folder, with a window for their GL context.
struct ShippedScenes
{
    TempDir data;
    Session session{Assets(data)};
    Window window{Window::Settings(kSize)};

    static Options Assets(const TempDir& data)
    {
        Options options;
        options.assets = ROADCREW_ASSETS_DIR;
        options.folders = AppFolders::One(data.path);
        return options;
    }
};

} // namespace

TEST(Renderer, TheLevelLooksAsAPlainRendererDrawsIt)
{
    ShippedScenes shipped;
    Session& session = shipped.session;
    SceneManager::LoadScene(5);
    session.Frame();
    session.Frame();
    Scene& scene = session.GetEngine().Scene();
    GameObject* camera = scene.Find("Camera");
    ASSERT_TRUE(camera && camera->GetComponent<Camera>());
    const glm::vec3 behind = camera->Transform().Position(),
                    behind_degrees = camera->Transform().EulerAngles();
    for (const Renderer::Look look : {Renderer::Look::First, Renderer::Look::Low, Renderer::Look::Medium}) {
        SCOPED_TRACE(testing::Message() << "look " << static_cast<int>(look));
        ExpectAlike(scene, camera->Transform(),
                    {{"behind the truck", behind, behind_degrees},
                     {"over the town", {0, 80, -170}, {30, 0, 0}},
                     {"down Main Street, looking back", {60, 3, 0}, {5, 270, 0}},
                     {"at a crossing, among the buildings", {-40, 12, -40}, {20, 45, 0}},
                     {"straight down on a work site", {2.5f, 30, -100}, {90, 0, 0}}},
                    look);
    }

    camera->Transform().SetPosition({0, 80, -170});
    camera->Transform().SetEulerAngles({30, 0, 0});
    Renderer plain(kSize, true), quick(kSize), low(kSize, false, Renderer::Look::Low);
    plain.Draw(scene);
    quick.Draw(scene);
    EXPECT_LT(quick.DrawCalls() * 2, plain.DrawCalls()) << "the scenery merged";
    // Glowing materials are drawn a batch at a time, as every one was before
    // untextured batches of one square went together.
    low.Draw(scene);
    const int merged = low.DrawCalls();
    std::vector<std::shared_ptr<Material>> materials;
    scene.ForEachObject([&](GameObject& o) {
        if (const MeshRenderer* r = o.GetComponent<MeshRenderer>())
            for (const auto& m : r->materials)
                if (m && !m->glow) {
                    m->glow = true;
                    materials.push_back(m);
                }
    });
    low.Draw(scene);
    const int apart = low.DrawCalls();
    for (const auto& m : materials)
        m->glow = false;
    EXPECT_LT(merged * 3, apart * 2) << "a third fewer calls at least";
}

// Nothing of the engine moves these boxes, so they are merged; then a
// component moves one, hides another, paints a third.
TEST(Renderer, SceneryThatChangesIsDrawnAsItNowIs)
{
    TestScene t;
    Window window{Window::Settings(kSize)};
    GameObject& eye = t.Object("Camera");
    eye.AddComponent<Camera>();
    eye.Transform().SetPosition({6, 4, -12});
    eye.Transform().SetEulerAngles({15, 0, 0});
    auto grey = std::make_shared<Material>("grey");
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 6; ++i) {
        GameObject& o = t.Object("Box");
        o.Transform().SetPosition({1 + 2 * i, 0, 0});
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.mesh = Mesh::Primitive("Box");
        r.materials = {grey};
        boxes.push_back(&o);
    }
    t.Step();
    Renderer plain(kSize, true), quick(kSize);
    ExpectAlike(t.Scene(), plain, quick);
    const int merged = quick.DrawCalls();
    EXPECT_EQ(merged, 1);

    boxes[1]->Transform().SetPosition({3, 2, 0});
    SCOPED_TRACE("one moved");
    ExpectAlike(t.Scene(), plain, quick);
    boxes[1]->Transform().SetPosition({3, 3, 0});
    ExpectAlike(t.Scene(), plain, quick);
    EXPECT_EQ(quick.DrawCalls(), merged + 1) << "the moving one drawn alone from now on";

    boxes[2]->SetActive(false);
    SCOPED_TRACE("one hidden");
    ExpectAlike(t.Scene(), plain, quick);
    boxes[3]->GetComponent<MeshRenderer>()->OwnMaterial().color = {1, 0, 0, 1};
    SCOPED_TRACE("one painted");
    ExpectAlike(t.Scene(), plain, quick);
}

// Boxes of one square of the town, each of its own material: those a draw
// shows untextured go in one call, coloured as a plain renderer draws each
// alone; a glowing one and one showing its texture are drawn by themselves.
TEST(Renderer, BoxesOfManyMaterialsInOneSquareLookAsAPlainRendererDrawsThem)
{
    TempDir folder;
    const unsigned char texels[] = {200, 40, 40, 40, 200, 40, 40, 40, 200, 250, 250, 250};
    const std::filesystem::path file = folder.path / "checks.png";
    ASSERT_TRUE(stbi_write_png(file.c_str(), 2, 2, 3, texels, 6));
    std::vector<std::shared_ptr<Material>> paints;
    for (int i = 0; i < 6; ++i) {
        paints.push_back(std::make_shared<Material>("paint"));
        paints.back()->color = {0.2f + 0.15f * i, 0.9f - 0.1f * i, 0.3f + 0.1f * (i % 3), 1};
    }
    paints[2]->texture = std::make_shared<Texture>("checks", file, glm::ivec2(2, 2));
    paints[2]->tile_metres = {1, 1}; // untextured at low, in the first look and on the minimap
    paints[4]->glow = true;
    TestScene t;
    Window window{Window::Settings(kSize)};
    GameObject& eye = t.Object("Camera");
    eye.AddComponent<Camera>();
    eye.Transform().SetPosition({6, 4, -12});
    eye.Transform().SetEulerAngles({15, 0, 0});
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 6; ++i) {
        GameObject& o = t.Object("Box");
        o.Transform().SetPosition({1 + 2 * i, 0.5f * (i % 2), 0});
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.mesh = Mesh::Primitive("Box");
        boxes.push_back(&r);
    }
    t.Step();
    struct Case
    {
        Renderer::Look look;
        int calls_alone; // beyond the one of the boxes of one material
    };
    for (const Case c : {Case{Renderer::Look::First, 1}, Case{Renderer::Look::Low, 1},
                         Case{Renderer::Look::Medium, 2}, Case{Renderer::Look::High, 2}}) {
        SCOPED_TRACE(testing::Message() << "look " << static_cast<int>(c.look));
        Renderer plain(kSize, true, c.look), quick(kSize, false, c.look);
        for (MeshRenderer* r : boxes)
            r->materials = {paints[0]};
        quick.Draw(t.Scene());
        const int one_material = quick.DrawCalls();
        for (size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->materials = {paints[i]};
        ExpectAlike(t.Scene(), plain, quick);
        EXPECT_EQ(quick.DrawCalls(), one_material + c.calls_alone);
    }
}

TEST(Renderer, MirroredObjectsLookAsAPlainRendererDrawsThem)
{
    TestScene t;
    Window window{Window::Settings(kSize)};
    GameObject& eye = t.Object("Camera");
    eye.AddComponent<Camera>();
    // A box, a cylinder and a sphere, each plain, mirrored on one axis, on
    // three, and under a mirrored parent; rotated so every side shows something.
    const char* meshes[] = {"Box", "Cylinder", "Sphere"};
    const glm::vec3 scales[] = {{1, 1, 1}, {-1, 1, 1}, {1, -1, 1}, {-1, -1, -1}};
    GameObject& mirror = t.Object("Mirror");
    mirror.Transform().SetLocalScale({1, 1, -1});
    for (int m = 0; m < 3; ++m)
        for (int s = 0; s < 5; ++s) {
            GameObject& o = s < 4 ? t.Object("Shape") : mirror.CreateChild("Shape");
            o.Transform().SetPosition({-6 + 3 * s, -3 + 3 * m, 10});
            o.Transform().SetEulerAngles({25, 40, 10});
            o.Transform().SetLocalScale(s < 4 ? scales[s] : glm::vec3(1));
            MeshRenderer& r = o.AddComponent<MeshRenderer>();
            r.mesh = Mesh::Primitive(meshes[m]);
            r.materials = {std::make_shared<Material>("paint")};
            r.materials[0]->color = {0.9f, 0.3f + 0.3f * m, 0.2f * s, 1};
        }
    t.Step();
    ExpectAlike(t.Scene(), eye.Transform(),
                {{"in front", {0, 0, 0}, {0, 0, 0}},
                 {"from behind", {0, 0, 20}, {0, 180, 0}},
                 {"from above", {0, 14, 10}, {90, 0, 0}}});
}

// The renderer keeps its buffers from frame to frame: once a scene has been
// drawn, drawing it again as it is allocates nothing. The splash screen has
// dust, the level the minimap and the most UI.
TEST(Renderer, DrawingAShippedSceneAgainAllocatesNothing)
{
    ShippedScenes shipped;
    Session& session = shipped.session;
    for (const int scene : {0, 5}) {
        SCOPED_TRACE(scene);
        SceneManager::LoadScene(scene);
        for (int i = 0; i < 30; ++i) // the dust is up
            session.Frame();
        ASSERT_EQ(session.GetEngine().Scene().BuildIndex(), scene);
        Renderer renderer(kSize);
        for (int i = 0; i < 3; ++i)
            renderer.Draw(session.GetEngine().Scene());
        const long before = allocations;
        for (int i = 0; i < 3; ++i)
            renderer.Draw(session.GetEngine().Scene());
        EXPECT_EQ(allocations - before, 0);
    }
}

// A menu's worth of UI: a dozen buttons' pictures, each its own file (a page's
// worth), then plain panels and labels over them. The pictures share an atlas
// page, the panels and the labels the font's atlas: two draw calls.
TEST(Renderer, AScreenOfPicturesAndLabelsIsTwoDrawCalls)
{
    TestScene t;
    Window window{Window::Settings(kSize)};
    GameObject& canvas = t.Object("Canvas");
    canvas.AddComponent<Canvas>();
    const char* names[] = {"pause_normal", "home_normal",  "next_normal",   "help_normal",
                           "exit_normal",  "retry_normal", "music_normal",  "sound_normal",
                           "star",         "video_badge",  "music_pressed", "sound_pressed"};
    for (int i = 0; i < 12; ++i) {
        GameObject& o = canvas.CreateChild(names[i]);
        UiRect& rect = o.AddComponent<UiRect>();
        rect.size = {90, 90};
        rect.offset = {-250 + 100 * (i % 6), -60 + 120 * (i / 6)};
        o.AddComponent<Image>().sprite = std::make_shared<Sprite>(
            names[i],
            std::filesystem::path(ROADCREW_ASSETS_DIR) / "sprites" / (std::string(names[i]) + ".png"),
            glm::ivec2(0));
    }
    for (int i = 0; i < 6; ++i) {
        GameObject& panel = canvas.CreateChild("Panel");
        panel.AddComponent<UiRect>().offset = {-250 + 100 * i, 150};
        panel.AddComponent<Image>().color = {0, 0, 0, 0.5f};
        panel.CreateChild("Label").AddComponent<Text>().text = "Level " + std::to_string(i);
    }
    t.Step();
    Renderer renderer(kSize);
    renderer.Draw(t.Scene());
    EXPECT_EQ(renderer.DrawCalls(), 2);
}

// The minimap's player marker, drawn over an empty map: the arrow's blue lies
// on the map's middle a little toward the way the vehicle faces, and its notch
// is clear behind.
TEST(Renderer, TheMinimapsArrowPointsTheWayItsTargetFaces)
{
    TestScene t;
    Window window{Window::Settings(kSize)};
    t.Object("Camera").AddComponent<Camera>();
    GameObject& canvas = t.Object("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& circle = canvas.CreateChild("MiniMapCircle");
    circle.AddComponent<UiRect>().size = {200, 200};
    GameObject& truck = t.Object("Truck");
    Minimap& map = t.Add<Minimap>("MiniMap");
    map.SetTarget(&truck);
    map.view_size = 40;
    map.marker_size = 10;
    map.marker = std::make_shared<Sprite>(
        "minimap_player", std::filesystem::path(ROADCREW_ASSETS_DIR) / "sprites" / "minimap_player.png",
        glm::ivec2(0));
    t.Step();
    const Rect ring = UiRect::Of(circle);
    const float across = ring.size.x * map.marker_size / map.view_size; // pixels
    Renderer renderer(kSize);
    struct Case
    {
        float yaw;
        glm::vec2 ahead; // on the screen, y down
    };
    for (const Case c : {Case{0, {0, -1}}, Case{90, {1, 0}}, Case{180, {0, 1}}, Case{270, {-1, 0}},
                         Case{45, glm::normalize(glm::vec2(1, -1))}}) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw);
        truck.Transform().SetEulerAngles({0, c.yaw, 0});
        renderer.Draw(t.Scene());
        const std::vector<unsigned char> pixels = renderer.ReadPixels();
        auto blue_at = [&](glm::vec2 p) { // the arrow's, not the sky's
            const unsigned char* rgba =
                &pixels[static_cast<size_t>((static_cast<int>(p.y) * kSize.x + static_cast<int>(p.x)) * 4)];
            return rgba[0] < 100 && rgba[2] > 150;
        };
        int blue = 0;
        for (int y = 0; y < kSize.y; ++y)
            for (int x = 0; x < kSize.x; ++x)
                blue += blue_at({x, y});
        EXPECT_GT(blue, across * across * 0.15f) << "drawn at the map's scale";
        EXPECT_LT(blue, across * across * 0.3f);
        EXPECT_TRUE(blue_at(ring.Centre() + c.ahead * (across * 0.3f))) << "the arrow's head";
        EXPECT_FALSE(blue_at(ring.Centre() - c.ahead * (across * 0.3f))) << "its notch, behind";
    }
}

// A street's name plate in the shipped level, seen square on from either side:
// its face shows the name as its picture has it, not blank, mirrored or on its
// head. Each pixel of the face is read as letter (grey to white, however lit)
// or plate (green), and laid over the picture.
TEST(Renderer, AStreetNamePlateShowsItsNameTheRightWayRoundOnBothFaces)
{
    ShippedScenes shipped;
    Session& session = shipped.session;
    SceneManager::LoadScene(5);
    session.Frame();
    session.Frame();
    Scene& scene = session.GetEngine().Scene();
    GameObject* camera = scene.Find("Camera");
    ASSERT_TRUE(camera && camera->GetComponent<Camera>());
    const Camera& view = *camera->GetComponent<Camera>();
    scene.Find("Canvas")->SetActive(false); // the plate alone
    int width = 0, height = 0, channels = 0;
    const std::filesystem::path file =
        std::filesystem::path(ROADCREW_ASSETS_DIR) / "textures" / "sign_main_street.png";
    std::unique_ptr<unsigned char, void (*)(void*)> picture(
        stbi_load(file.c_str(), &width, &height, &channels, 3), stbi_image_free);
    ASSERT_TRUE(picture);
    Renderer renderer(kSize);
    for (const char* side : {"Front", "Back"}) {
        SCOPED_TRACE(side);
        // Main Street's plate on the lamp north-east of its crossing with Centre Avenue.
        GameObject* face = scene.FindPath(std::string("/StreetSigns/Sign110/Street/") + side);
        ASSERT_TRUE(face);
        const glm::vec3 facing = -face->Transform().Forward(); // a quad faces its -z
        constexpr float kAway = 3;                             // m
        camera->Transform().SetPosition(face->Transform().Position() + facing * kAway);
        camera->Transform().SetEulerAngles({0, glm::degrees(std::atan2(-facing.x, -facing.z)), 0});
        renderer.Draw(scene);
        const std::vector<unsigned char> pixels = renderer.ReadPixels();
        auto at = [&](int x, int y) { return &pixels[static_cast<size_t>((y * kSize.x + x) * 4)]; };
        auto green = [](const unsigned char* p) { return p[1] > 20 && p[1] > p[0] * 2 && p[1] > p[2]; };
        auto letter = [](const unsigned char* p) {
            return p[0] > 60 && std::abs(p[0] - p[1]) < 30 && std::abs(p[1] - p[2]) < 30;
        };
        // Square on, the face is a rectangle round the middle of the view, as the lens makes it.
        const float lens = kSize.y / 2.0f / std::tan(glm::radians(view.field_of_view / 2));
        const glm::vec2 half = glm::vec2(face->Transform().LossyScale()) * 0.5f * (lens / kAway);
        const glm::ivec2 low = glm::ivec2(glm::vec2(kSize) * 0.5f - half) + 2,
                         high = glm::ivec2(glm::vec2(kSize) * 0.5f + half) - 2; // clear of its edges
        ASSERT_GT(high.x - low.x, kSize.x / 2) << "the plate fills most of the view";
        struct Agreement
        {
            int upright = 0, mirrored = 0, flipped = 0, letters = 0, all = 0;
        } a;
        auto white = [&](float u, float v) {
            const int x = std::clamp(static_cast<int>(u * width), 0, width - 1);
            const int y = std::clamp(static_cast<int>(v * height), 0, height - 1);
            return picture.get()[(y * width + x) * 3] > 128;
        };
        for (int y = low.y; y <= high.y; ++y)
            for (int x = low.x; x <= high.x; ++x) {
                const unsigned char* p = at(x, y);
                if (!green(p) && !letter(p))
                    continue; // an edge between the two
                const float u = (x - low.x + 0.5f) / (high.x - low.x + 1),
                            v = (y - low.y + 0.5f) / (high.y - low.y + 1);
                const bool shown = letter(p);
                a.upright += shown == white(u, v);
                a.mirrored += shown == white(1 - u, v);
                a.flipped += shown == white(u, 1 - v);
                a.letters += shown;
                ++a.all;
            }
        EXPECT_GT(a.letters, a.all / 8) << "letters on it";
        EXPECT_LT(a.letters, a.all / 2) << "on a green plate";
        EXPECT_GT(a.upright, a.all * 9 / 10);
        EXPECT_LT(a.mirrored, a.upright - a.all / 10);
        EXPECT_LT(a.flipped, a.upright - a.all / 10);
    }
}

// The minimap writes a road's name along it, white on its dark band: along a
// street across the map, up an avenue, on the road's line where the map shows
// it; with no name size, nothing.
TEST(Renderer, TheMinimapWritesARoadsNameAlongTheRoad)
{
    TestScene t;
    Window window{Window::Settings(kSize)};
    t.Object("Camera").AddComponent<Camera>();
    GameObject& canvas = t.Object("Canvas");
    canvas.AddComponent<Canvas>().reference_resolution = kSize; // the map as big as in the game
    GameObject& circle = canvas.CreateChild("MiniMapCircle");
    circle.AddComponent<UiRect>().size = {200, 200};
    GameObject& truck = t.Object("Truck");
    GameObject& names = t.Object("StreetNames");
    GameObject& road = names.CreateChild("Main St");
    road.Transform().SetLocalScale({300, 1, 10});
    Minimap& map = t.Add<Minimap>("MiniMap");
    map.SetTarget(&truck);
    map.view_size = 90;
    map.street_names = names;
    t.Step();
    const Rect ring = UiRect::Of(circle);
    const float metre = ring.size.x / map.view_size; // pixels
    Renderer renderer(kSize);
    struct Case
    {
        const char* name;
        float yaw;        // the road's
        glm::vec3 truck;  // where the map is centred
        float label_size; // m
        glm::vec2 line;   // the road's middle line on the screen, from the map's middle: x or y
        bool up;          // the name reads up the screen
    };
    for (const Case c : {Case{"a street to the north", 0, {0, 0, -20}, 6, {0, -20}, false},
                         Case{"an avenue to the west", 90, {10, 0, 0}, 6, {-10, 0}, true},
                         Case{"an avenue turned the other way", -90, {10, 0, 0}, 6, {-10, 0}, true},
                         Case{"no names", 0, {0, 0, -20}, 0, {0, -20}, false}}) {
        SCOPED_TRACE(c.name);
        road.Transform().SetEulerAngles({0, c.yaw, 0});
        truck.Transform().SetPosition(c.truck);
        map.label_size = c.label_size;
        renderer.Draw(t.Scene());
        const std::vector<unsigned char> pixels = renderer.ReadPixels();
        glm::ivec2 low(kSize), high(-1);
        int white = 0;
        for (int y = 0; y < kSize.y; ++y)
            for (int x = 0; x < kSize.x; ++x) {
                const unsigned char* p = &pixels[static_cast<size_t>((y * kSize.x + x) * 4)];
                if (p[0] > 150 && p[1] > 150 && p[2] > 150) { // letters, not the sky's blue
                    ++white;
                    low = glm::min(low, glm::ivec2(x, y));
                    high = glm::max(high, glm::ivec2(x, y));
                }
            }
        if (c.label_size == 0) {
            EXPECT_EQ(white, 0);
            continue;
        }
        ASSERT_GT(white, 60) << "letters";
        const glm::vec2 size = high - low, middle = glm::vec2(low + high) * 0.5f - ring.Centre();
        const glm::vec2 line = c.line * metre;
        if (c.up) {
            EXPECT_GT(size.y, size.x * 3);
            EXPECT_NEAR(middle.x, line.x, 3) << "on the avenue";
        } else {
            EXPECT_GT(size.x, size.y * 3);
            EXPECT_NEAR(middle.y, line.y, 3) << "on the street";
        }
        EXPECT_LT(glm::length(glm::vec2(high) - ring.Centre()), ring.size.x / 2);
        EXPECT_LT(glm::length(glm::vec2(low) - ring.Centre()), ring.size.x / 2) << "inside the circle";
    }
}

namespace {

// A pixel's brightness: its channels' sum.
int Brightness(const std::vector<unsigned char>& pixels, glm::ivec2 at)
{
    const size_t i = static_cast<size_t>(at.y * kSize.x + at.x) * 4;
    return pixels[i] + pixels[i + 1] + pixels[i + 2];
}

} // namespace

// A box on a level ground, seen from straight above: its shadow falls away from
// the sun, as far as the sun's height says, and not on the side towards it; the
// box's sunlit top is as bright as the sunlit ground (no shadow of its own on
// it). Low quality and the first look draw no shadow.
TEST(Renderer, ABoxsShadowFallsOnTheGroundWhereTheSunPutsIt)
{
    TestScene t;
    Window window{Window::Settings(kSize)};
    GameObject& eye = t.Object("Camera");
    eye.AddComponent<Camera>();
    constexpr float kHeight = 30;
    eye.Transform().SetPosition({0, kHeight, 0});
    eye.Transform().SetEulerAngles({90, 0, 0}); // straight down: +x right, +z up the screen
    auto paint = std::make_shared<Material>("grey");
    paint->color = {0.7f, 0.7f, 0.7f, 1};
    GameObject& ground = t.Object("Ground");
    ground.Transform().SetPosition({0, -0.05f, 0});
    ground.Transform().SetLocalScale({60, 0.1f, 60});
    GameObject& box = t.Object("Box");
    constexpr float kTall = 4;
    box.Transform().SetPosition({0, kTall / 2, 0});
    box.Transform().SetLocalScale({2, kTall, 2});
    for (GameObject* o : {&ground, &box}) {
        MeshRenderer& r = o->AddComponent<MeshRenderer>();
        r.mesh = Mesh::Primitive("Box");
        r.materials = {paint};
    }
    t.Step();
    // Where a point of the ground (y = 0) or of the box's top shows.
    const float pixels_per_metre = kSize.y / 2.0f / std::tan(glm::radians(Camera::kFieldOfView / 2));
    auto pixel = [&](glm::vec3 at) {
        const float scale = pixels_per_metre / (kHeight - at.y);
        return glm::ivec2(
            glm::round(glm::vec2(kSize.x / 2.0f + at.x * scale, kSize.y / 2.0f - at.z * scale)));
    };
    // The top's far edge falls this far from the box, away from the sun.
    const glm::vec3 to_sun = Renderer::ToSun();
    const glm::vec3 fall = -glm::vec3(to_sun.x, 0, to_sun.z) * (kTall / to_sun.y);
    ASSERT_GT(glm::length(fall), 2.5f) << "the shadow reaches past the box's side";
    const glm::vec3 in_shadow = fall * 0.8f, sunlit = -fall * 0.8f, beyond = fall * 1.6f;

    struct Case
    {
        Renderer::Look look;
        bool shadows;
    };
    for (const Case c : {Case{Renderer::Look::Medium, true}, Case{Renderer::Look::High, true},
                         Case{Renderer::Look::Low, false}, Case{Renderer::Look::First, false}}) {
        SCOPED_TRACE(static_cast<int>(c.look));
        for (const bool plain : {false, true}) {
            Renderer renderer(kSize, plain, c.look);
            renderer.Draw(t.Scene());
            const std::vector<unsigned char> frame = renderer.ReadPixels();
            const int lit = Brightness(frame, pixel(sunlit));
            const int shaded = Brightness(frame, pixel(in_shadow));
            EXPECT_NEAR(Brightness(frame, pixel(beyond)), lit, 6)
                << "the shadow ends where the box's top falls";
            EXPECT_NEAR(Brightness(frame, pixel({0.3f, kTall, -0.3f})), lit, 12)
                << "the top lit as the ground";
            if (c.shadows)
                EXPECT_LT(shaded, lit * 3 / 4) << "in the box's shadow";
            else
                EXPECT_NEAR(shaded, lit, 6) << "no shadows";
        }
    }
}

// Low quality draws no effects: a particle system that is only an effect goes
// undrawn there, while one that is not still shows, and every other look draws both.
TEST(Renderer, LowQualityLeavesEffectParticlesUndrawn)
{
    struct Case
    {
        Renderer::Look look;
        bool effect, drawn;
    };
    for (const Case c : {Case{Renderer::Look::Low, true, false}, Case{Renderer::Look::Low, false, true},
                         Case{Renderer::Look::Medium, true, true}, Case{Renderer::Look::High, true, true},
                         Case{Renderer::Look::First, true, true}}) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.look) << (c.effect ? " effect" : " not an effect"));
        TestScene t;
        Window window{Window::Settings(kSize)};
        GameObject& eye = t.Object("Camera");
        eye.AddComponent<Camera>();
        eye.Transform().SetPosition({0, 20, 0});
        eye.Transform().SetEulerAngles({90, 0, 0});
        ParticleSystem& puffs = t.Add<ParticleSystem>("Puffs");
        puffs.effect = c.effect;
        puffs.size = 1;
        puffs.color = {1, 0, 0, 1};
        t.Run(0.5f);
        ASSERT_FALSE(puffs.Particles().empty());
        for (const bool plain : {false, true}) {
            Renderer renderer(kSize, plain, c.look);
            renderer.Draw(t.Scene());
            const std::vector<unsigned char> frame = renderer.ReadPixels();
            long red = 0;
            for (size_t i = 0; i + 3 < frame.size(); i += 4)
                red += frame[i] > frame[i + 1] + 60 && frame[i] > frame[i + 2] + 60;
            EXPECT_EQ(red > 100, c.drawn) << red << " red pixels, plain " << plain;
        }
    }
}

// An eight-faced diamond, each face its own three vertices with its normal: every
// face slants, so a stretch turns the faces' normals other than the faces' edges.
std::shared_ptr<Mesh> Diamond()
{
    auto m = std::make_shared<Mesh>("diamond");
    m->sub_meshes.emplace_back();
    for (const float x : {-0.5f, 0.5f})
        for (const float y : {-0.5f, 0.5f})
            for (const float z : {-0.5f, 0.5f}) {
                glm::vec3 a(x, 0, 0), b(0, y, 0), c(0, 0, z);
                if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0)
                    std::swap(b, c); // counter-clockwise round the outward side
                const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
                for (const glm::vec3 p : {a, b, c}) {
                    m->sub_meshes[0].indices.push_back(static_cast<uint32_t>(m->positions.size()));
                    m->positions.push_back(p);
                    m->normals.push_back(n);
                }
            }
    return m;
}

// A shape mirrored, stretched or both, and turned, is lit as the same shape built
// in place in the world (its vertices placed, with no normals: the renderer
// makes them from its faces): light follows the faces however the object's
// matrix distorts them.
TEST(Renderer, MirroredAndStretchedShapesAreLitAsTheSameShapeBuiltInPlace)
{
    TestScene t;
    Window window{Window::Settings(kSize)};
    GameObject& eye = t.Object("Camera");
    eye.AddComponent<Camera>();
    eye.Transform().SetPosition({0, 1, -6});
    eye.Transform().SetEulerAngles({10, 0, 0});
    auto paint = std::make_shared<Material>("paint");
    paint->color = {0.9f, 0.6f, 0.3f, 1};
    const std::shared_ptr<Mesh> unit = Diamond();
    const glm::vec3 scales[] = {{-2, 2, 2}, {5, 1.2f, 2}, {-4, 2, 0.8f}, {2, -4.4f, 1.4f}};
    for (const glm::vec3 scale : scales) {
        SCOPED_TRACE(scale.x * 100 + scale.y * 10 + scale.z);
        GameObject& placed = t.Object("Placed");
        placed.Transform().SetPosition({0.3f, 0.8f, 2});
        placed.Transform().SetEulerAngles({25, 40, 10});
        placed.Transform().SetLocalScale(scale);
        MeshRenderer& r = placed.AddComponent<MeshRenderer>();
        r.mesh = unit;
        r.materials = {paint};
        t.Step();
        const glm::mat4 world = placed.Transform().LocalToWorld();
        const bool mirrored = glm::determinant(glm::mat3(world)) < 0;
        auto built = std::make_shared<Mesh>("built");
        built->sub_meshes.emplace_back();
        const std::vector<uint32_t>& tris = unit->sub_meshes[0].indices;
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            for (const size_t corner :
                 {size_t{0}, mirrored ? size_t{2} : size_t{1}, mirrored ? size_t{1} : size_t{2}}) {
                built->positions.push_back(
                    glm::vec3(world * glm::vec4(unit->positions[tris[i + corner]], 1)));
                built->sub_meshes[0].indices.push_back(static_cast<uint32_t>(built->positions.size() - 1));
            }
        GameObject& in_place = t.Object("InPlace");
        MeshRenderer& b = in_place.AddComponent<MeshRenderer>();
        b.mesh = built;
        b.materials = {paint};
        for (const bool plain : {false, true}) {
            Renderer renderer(kSize, plain);
            in_place.SetActive(false);
            t.Step();
            renderer.Draw(t.Scene());
            const std::vector<unsigned char> expected = renderer.ReadPixels();
            in_place.SetActive(true);
            placed.SetActive(false);
            t.Step();
            renderer.Draw(t.Scene());
            const Difference d = Compare(expected, renderer.ReadPixels());
            EXPECT_EQ(d.patches, 0);
            EXPECT_LT(d.pixels, 400);
            placed.SetActive(true);
        }
        t.engine.Destroy(placed);
        t.engine.Destroy(in_place);
        t.Step();
    }
}

namespace {

// Which of the four texels of Checks() a pixel shows, by its hue: 0 red, 1 green,
// 2 blue, 3 white; -1 none of them.
int Texel(const std::vector<unsigned char>& pixels, glm::ivec2 at)
{
    const size_t i = static_cast<size_t>(at.y * kSize.x + at.x) * 4;
    const int c[3] = {pixels[i], pixels[i + 1], pixels[i + 2]};
    const int high = std::max({c[0], c[1], c[2]}), low = std::min({c[0], c[1], c[2]});
    if (high < 40)
        return -1;
    if (low > high * 3 / 4)
        return 3;
    for (int k = 0; k < 3; ++k)
        if (c[k] == high && c[(k + 1) % 3] < high / 3 && c[(k + 2) % 3] < high / 3)
            return k;
    return -1;
}

} // namespace

// A texture measured in metres lies on a box's face unstretched whatever the
// box's scale: a picture of two by two texels (red, green over blue, white)
// repeating every metre shows each texel half a metre wide and high on a unit
// box and on boxes four metres long or two high, upright (its top row above),
// counted from the box's corner; merged as scenery and drawn alone alike.
TEST(Renderer, ATextureInMetresShowsTexelsOfOneSizeOnBoxesOfAnyScale)
{
    TempDir folder;
    const unsigned char texels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const std::filesystem::path file = folder.path / "checks.png";
    ASSERT_TRUE(stbi_write_png(file.c_str(), 2, 2, 3, texels, 6));
    auto checks = std::make_shared<Material>("checks");
    checks->texture = std::make_shared<Texture>("checks", file, glm::ivec2(2, 2));
    checks->tile_metres = {1, 1};
    TestScene t;
    Window window{Window::Settings(kSize)};
    GameObject& eye = t.Object("Camera");
    eye.AddComponent<Camera>();
    constexpr float kAway = 4;
    eye.Transform().SetPosition({kAway, 0, 0});
    eye.Transform().SetEulerAngles({0, 270, 0}); // facing -x: +z to the right, +y up
    const float pixels_per_metre =
        kSize.y / 2.0f / std::tan(glm::radians(Camera::kFieldOfView / 2)) / (kAway - 0.5f);
    for (const glm::vec3 scale : {glm::vec3(1, 1, 1), glm::vec3(1, 1, 4), glm::vec3(1, 2, 1)}) {
        SCOPED_TRACE(testing::Message() << scale.y << " m high, " << scale.z << " m long");
        GameObject& box = t.Object("Box");
        box.Transform().SetLocalScale(scale);
        MeshRenderer& r = box.AddComponent<MeshRenderer>();
        r.mesh = Mesh::Primitive("Box");
        r.materials = {checks};
        t.Step();
        for (const bool plain : {false, true}) {
            SCOPED_TRACE(plain ? "drawn alone" : "merged");
            Renderer renderer(kSize, plain);
            renderer.Draw(t.Scene());
            const std::vector<unsigned char> frame = renderer.ReadPixels();
            // Half-metre squares from the face's lower corner: columns along z, rows up.
            for (int row = 0; row < static_cast<int>(2 * scale.y); ++row)
                for (int column = 0; column < static_cast<int>(2 * scale.z); ++column) {
                    const glm::vec2 at(-scale.z / 2 + 0.25f + 0.5f * column,
                                       -scale.y / 2 + 0.25f + 0.5f * row);
                    const glm::ivec2 pixel(glm::round(glm::vec2(kSize.x / 2.0f + at.x * pixels_per_metre,
                                                                kSize.y / 2.0f - at.y * pixels_per_metre)));
                    EXPECT_EQ(Texel(frame, pixel), (row % 2 == 0 ? 2 : 0) + column % 2)
                        << "the square " << column << " along, " << row << " up";
                }
        }
        t.engine.Destroy(box);
        t.Step();
    }
}

// A glowing material (a lamp) shows its own colour on the faces towards the sun
// and away from it, in every look; an ordinary one of that colour is shaded.
TEST(Renderer, AGlowingMaterialShowsItsOwnColourLitOrNot)
{
    TestScene t;
    Window window{Window::Settings(kSize)};
    GameObject& eye = t.Object("Camera");
    eye.AddComponent<Camera>();
    auto lamp = std::make_shared<Material>("lamp");
    lamp->color = {0.2f, 0.5f, 0.8f, 1};
    lamp->glow = true;
    auto paint = std::make_shared<Material>("paint");
    paint->color = lamp->color;
    GameObject& box = t.Object("Box");
    MeshRenderer& r = box.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Primitive("Box");
    const glm::ivec2 middle = kSize / 2;
    for (const Renderer::Look look : {Renderer::Look::First, Renderer::Look::Low, Renderer::Look::Medium})
        for (const float side : {1.0f, -1.0f}) { // the face towards the sun (+x), then away
            SCOPED_TRACE(testing::Message() << "look " << static_cast<int>(look) << ", side " << side);
            eye.Transform().SetPosition({3 * side, 0, 0});
            eye.Transform().SetEulerAngles({0, side > 0 ? 270.0f : 90.0f, 0});
            Renderer renderer(kSize, false, look);
            r.materials = {lamp};
            t.Step();
            renderer.Draw(t.Scene());
            std::vector<unsigned char> frame = renderer.ReadPixels();
            const size_t i = static_cast<size_t>(middle.y * kSize.x + middle.x) * 4;
            EXPECT_NEAR(frame[i], 51, 3);
            EXPECT_NEAR(frame[i + 1], 128, 3);
            EXPECT_NEAR(frame[i + 2], 204, 3);
            r.materials = {paint};
            t.Step();
            renderer.Draw(t.Scene());
            frame = renderer.ReadPixels();
            EXPECT_GT(std::abs(frame[i + 2] - 204), 12) << "an ordinary face is lit or shaded";
        }
}
