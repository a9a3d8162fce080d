#include "app/window/LineStrips.h"
#include "app/window/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <stb_image.h>

// Line strips on the GPU, offscreen on Mesa's software renderer: a window gives
// the GL context.
namespace {

// SDL reads these when it starts its video and audio, so they are set while globals are
// initialised, before a test makes a Window.
const bool kOffscreen =
    (setenv("SDL_VIDEODRIVER", "offscreen", 1), setenv("SDL_AUDIODRIVER", "dummy", 1), true);

// A winding trail from x = -25 on, a tenth apart, that stops for a moment at
// point 100 (two points in one place: a segment of no length).
glm::vec3 TrailPoint(int index)
{
    // Point 100 takes the x of 99, -15.1, so segment 99 has no length; point 101 is back in its
    // own place at -14.9.
    const float x = -25 + 0.1f * static_cast<float>(index == 100 ? 99 : index);
    return {x, 0.05f, 8 * std::sin(x / 4)};
}

// As the road printing machine lays its trail: one more point, then where it goes.
void Lay(LineRenderer& line)
{
    const int index = line.PointCount();
    line.SetPointCount(index + 1);
    line.SetPoint(index, TrailPoint(index));
}

// The strip's vertices as the GPU holds them.
std::vector<float> Vertices(const LineStrips::Strip& strip)
{
    // Eight floats a vertex: this size has to follow the strip's vertex layout if that changes.
    std::vector<float> v(static_cast<size_t>(strip.vertices) * 8);
    glBindBuffer(GL_ARRAY_BUFFER, strip.vbo);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data());
    return v;
}

// `strip` holds what a strip built from nothing holds for `line`.
void ExpectAsBuiltAnew(const LineStrips::Strip& strip, const LineRenderer& line)
{
    // A LineStrips that has not met the line keeps nothing of it, so its first Update has to start
    // at point 0.
    LineStrips fresh;
    const LineStrips::Strip& whole = fresh.Update(line);
    EXPECT_EQ(whole.built_from, 0u);
    ASSERT_EQ(strip.vertices, whole.vertices);
    // Compared as a bool, so that a failure does not print thousands of floats.
    EXPECT_TRUE(Vertices(strip) == Vertices(whole)) << "the same vertices in the same order";
    ASSERT_EQ(strip.chunks.size(), whole.chunks.size());
    for (size_t i = 0; i < strip.chunks.size(); ++i) {
        SCOPED_TRACE("chunk " + std::to_string(i));
        EXPECT_EQ(strip.chunks[i].first, whole.chunks[i].first);
        EXPECT_EQ(strip.chunks[i].count, whole.chunks[i].count);
        EXPECT_EQ(strip.chunks[i].low, whole.chunks[i].low);
        EXPECT_EQ(strip.chunks[i].high, whole.chunks[i].high);
    }
}

} // namespace

TEST(LineStrips, AGrowingTrailIsBuiltOnlyFromTheLastChunkItHadOn)
{
    // Declared first and so destroyed last: it outlives the strips, whose buffers belong to its
    // context.
    Window window{Window::Settings({64, 64})};
    TestScene t;
    LineRenderer& line = t.Add<LineRenderer>("Skid");
    line.width = 0.5f;
    LineStrips strips;
    for (int i = 0; i < 3; ++i)
        Lay(line);
    // Held as a reference through the whole test: later Updates of this line must refill the same
    // Strip for the checks below to see them.
    const LineStrips::Strip& strip = strips.Update(line);
    EXPECT_EQ(strip.built_from, 0u);
    EXPECT_EQ(strip.built, 2u);
    // Up to three points between updates, over several chunks and buffer growths.
    int wrong = 0;
    while (line.PointCount() < 900) {
        const size_t read = line.points.size();
        for (size_t i = std::min(1 + read % 3, 900 - read); i > 0; --i)
            Lay(line);
        strips.Update(line);
        // `read` points make `read` - 1 segments, the last numbered `read` - 2; dividing and
        // multiplying rounds that down to the first of its chunk. From 258 points it is 256, and
        // growing to 259 builds segments 256 and 257. From 257 points, 255 rounds down to 0.
        const size_t last_chunk = (read - 2) / LineStrips::kChunkPoints * LineStrips::kChunkPoints;
        if (strip.built_from != last_chunk || strip.built != line.points.size() - 1 - last_chunk)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "each update built the last chunk it had and the new points, no more";
    // 900 points make 899 segments, less the one that ends at point 100: 898 × 6 = 5388.
    EXPECT_EQ(strip.vertices, 6 * (900 - 2)) << "six a segment, none for the one of no length";
    EXPECT_EQ(strip.chunks.size(), 4u) << "899 segments, 256 a chunk";
    ExpectAsBuiltAnew(strip, line);
    strips.Update(line);
    EXPECT_EQ(strip.built, 0u) << "nothing changed, nothing built";
    EXPECT_EQ(strips.Count(), 1u);
}

TEST(LineStrips, AStraightTrailIsAQuadAChunkHoweverLongItGrows)
{
    Window window{Window::Settings({64, 64})};
    TestScene t;
    LineRenderer& line = t.Add<LineRenderer>("RoadTrail");
    line.width = 3.2f;
    LineStrips strips;
    const glm::vec3 ahead = glm::normalize(glm::vec3(0.3f, 0, 1));
    for (int i = 0; i < 36000; ++i) { // an hour of printing, straight ahead
        line.SetPointCount(i + 1);
        line.SetPoint(i, glm::vec3(102.5f, 0.06f, -62) + ahead * (0.2f * static_cast<float>(i)));
        if (i % 500 == 0)
            strips.Update(line);
    }
    const LineStrips::Strip& strip = strips.Update(line);
    EXPECT_EQ(strip.chunks.size(), 141u) << "35,999 segments, 256 a chunk";
    EXPECT_EQ(strip.vertices, 6 * 141);
    ExpectAsBuiltAnew(strip, line);
    // Texture coordinates in metres: across from the left edge, along from the first point.
    const std::vector<float> v = Vertices(strip);
    EXPECT_FLOAT_EQ(v[8 + 6], line.width) << "the first quad's right edge";
    EXPECT_NEAR(v[v.size() - 1], 0.2f * 35999, 0.05f) << "the last point, 35,999 segments on";
    // A bend: only the chunk it is in comes apart into its segments.
    line.SetPointCount(36001);
    line.SetPoint(36000, line.points[35999] + glm::vec3(1, 0, 0));
    strips.Update(line);
    EXPECT_EQ(strip.vertices, 6 * 140 + 6 * (35999 - 140 * 256 + 1));
    ExpectAsBuiltAnew(strip, line);
}

TEST(LineStrips, ARewriteBuildsTheStripAgain)
{
    struct Case
    {
        const char* change;
        void (*apply)(LineRenderer&);
    };
    const Case cases[] = {
        {"a point far behind the end moved",
         [](LineRenderer& l) {
             l.SetPoint(10, {0, 0.05f, 3});
         }},
        {"the point before the last moved",
         [](LineRenderer& l) {
             // This point is in the last chunk, yet the whole strip is built again: only added
             // points count as growth.
             l.SetPoint(l.PointCount() - 2, {0, 0.05f, 3});
         }},
        {"shrunk", [](LineRenderer& l) { l.SetPointCount(300); }},
        {"shrunk, then grown back",
         [](LineRenderer& l) {
             // Lay puts back the very points that were cut off, so count and values end as they
             // began; the strip must still be rebuilt.
             l.SetPointCount(300);
             while (l.PointCount() < 600)
                 Lay(l);
         }},
        {"a wider strip", [](LineRenderer& l) { l.width = 1; }},
        {"every point set at once, as the scene data does",
         [](LineRenderer& l) { l.points = l.points.Values(); }},
    };
    Window window{Window::Settings({64, 64})};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TestScene t;
        LineRenderer& line = t.Add<LineRenderer>("Skid");
        line.width = 0.5f;
        while (line.PointCount() < 600)
            Lay(line);
        LineStrips strips;
        const LineStrips::Strip& strip = strips.Update(line);
        c.apply(line);
        strips.Update(line);
        EXPECT_EQ(strip.built_from, 0u);
        EXPECT_EQ(strip.built, line.points.size() - 1);
        ExpectAsBuiltAnew(strip, line);
    }
}

TEST(LineStrips, TheStripOfALineThatIsGoneIsFreed)
{
    Window window{Window::Settings({64, 64})};
    TestScene t;
    LineRenderer& kept = t.Add<LineRenderer>("Kept");
    LineRenderer& gone = t.Add<LineRenderer>("Gone");
    for (LineRenderer* line : {&kept, &gone})
        while (line->PointCount() < 10)
            Lay(*line);
    LineStrips strips;
    strips.Update(kept);
    strips.Update(gone);
    t.engine.Destroy(gone.Owner());
    t.Step();
    strips.DropGone();
    EXPECT_EQ(strips.Count(), 1u);
    // Had it been dropped as well, this Update would build its 9 segments.
    EXPECT_EQ(strips.Update(kept).built, 0u) << "the one kept is as it was";
}

namespace {
struct Shot
{
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    explicit Shot(const std::filesystem::path& png)
    {
        int n = 0;
        // The 4 asks for RGBA whatever the file holds. A picture that cannot be read leaves `rgba`
        // empty.
        if (unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 4)) {
            rgba.assign(data, data + static_cast<size_t>(w * h * 4));
            stbi_image_free(data);
        }
    }
    bool Red(size_t pixel) const { return rgba[pixel * 4] > 120 && rgba[pixel * 4 + 2] < 60; }
};

// The strip of a line, built as the window has always built it, as a mesh of
// the same triangles in the world, wound as meshes are: counter-clockwise
// round their normal, up (the strip's own may face either way: drawn from both).
std::shared_ptr<Mesh> StripMesh(const LineRenderer& line)
{
    auto mesh = std::make_shared<Mesh>("strip");
    mesh->sub_meshes.emplace_back();
    const glm::vec3 up(0, 1, 0);
    auto corner = [&](glm::vec3 p, glm::vec2 uv) {
        // Taken before the position is added, so the index is this corner's own; no corner is
        // shared.
        mesh->sub_meshes[0].indices.push_back(static_cast<uint32_t>(mesh->positions.size()));
        mesh->positions.push_back(p);
        mesh->normals.push_back(up);
        mesh->uvs.push_back(uv);
    };
    // Adding 1 to `i` instead of taking 1 from the size keeps an empty line from wrapping round to
    // a huge count.
    for (size_t i = 0; i + 1 < line.points.size(); ++i) {
        const glm::vec3 a = line.WorldPoint(i), b = line.WorldPoint(i + 1);
        // A flat sideways vector: for a trail along +x it points to -z. A segment of no length
        // gives zero, which normalising would divide by, so it is skipped.
        glm::vec3 across = glm::cross(up, b - a);
        if (glm::length(across) < 1e-6f)
            continue;
        across = glm::normalize(across) * (line.width * 0.5f);
        corner(a - across, {0, 0});
        corner(b + across, {1, 1});
        corner(a + across, {1, 0});
        corner(a - across, {0, 0});
        corner(b - across, {0, 1});
        corner(b + across, {1, 1});
    }
    return mesh;
}
} // namespace

TEST(Window, ATrailGrownPointByPointLooksAsItsStripAlwaysHas)
{
    struct Case
    {
        const char* line;
        bool world_space;
        glm::vec3 place;
        int differing; // pixels at most: the object's matrix rounds a little otherwise
    };
    for (const Case c :
         {Case{"in world space", true, {0, 0, 0}, 0}, Case{"in its object's space", false, {3, 0, -2}, 20}}) {
        SCOPED_TRACE(c.line);
        TempDir dir;
        TestScene t;
        Window window{Window::Settings({640, 360})};
        GameObject& eye = t.Object("Camera");
        eye.AddComponent<Camera>();
        eye.Transform().SetPosition({0, 30, 0});
        eye.Transform().SetEulerAngles({90, 0, 0}); // straight down, +z up the screen
        GameObject& skid = t.Object("Skid");
        skid.Transform().SetPosition(c.place);
        LineRenderer& line = skid.AddComponent<LineRenderer>();
        line.use_world_space = c.world_space;
        line.width = 0.5f;
        line.material = std::make_shared<Material>("red");
        line.material->color = {1, 0, 0, 1};
        // Five points a frame, to x = 75: the view's right edge is at 31, so the
        // last chunk is wholly outside it.
        while (line.PointCount() < 1000) {
            for (int i = 0; i < 5; ++i)
                Lay(line);
            t.Step();
            window.Draw(t.engine);
        }
        ASSERT_TRUE(window.SaveScreenshot(t.engine, dir.path / "trail.png"));

        // Hides the trail for the second picture; its points stay, and StripMesh reads them in
        // world space, so the new object needs no place of its own.
        line.SetEnabled(false);
        GameObject& old = t.Object("AsItWas");
        old.AddComponent<MeshRenderer>().mesh = StripMesh(line);
        old.GetComponent<MeshRenderer>()->materials = {line.material};
        t.Step();
        ASSERT_TRUE(window.SaveScreenshot(t.engine, dir.path / "mesh.png"));

        const Shot trail(dir.path / "trail.png"), mesh(dir.path / "mesh.png");
        ASSERT_EQ(trail.rgba.size(), mesh.rgba.size());
        int red = 0, differing = 0;
        for (size_t i = 0; i < trail.rgba.size() / 4; ++i) {
            red += trail.Red(i);
            // Three bytes a pixel: alpha is not compared.
            differing += !std::equal(&trail.rgba[i * 4], &trail.rgba[i * 4 + 3], &mesh.rgba[i * 4]);
        }
        // Also catches two pictures that match because both are blank or unreadable.
        EXPECT_GT(red, 3000) << "the trail is on screen";
        EXPECT_LE(differing, c.differing);
    }
}
