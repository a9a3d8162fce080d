// Draws the game's UI sprites into assets/sprites/: buttons in their normal and
// pressed looks, the pause, resume, retry, home and next buttons, the menus' play,
// settings, help, exit, more-games and page buttons, level buttons, the
// lock and the video badge, steering controls, pedals, the steering wheel, scheme and sound
// icons, dialog panels, the slider, the minimap frame and the player's arrow on it; the town's
// street name plates, the printing machine's belt and the finish flag (into assets/textures/); and the game's
// icon, for the window (assets/sprites/window_icon.png) and the desktop (packaging/icons: PNGs of 48 to 256
// pixels and an SVG of the same shapes). Shapes are signed distance fields, so edges are smooth at any size;
// text is set in DejaVu Sans with stb_truetype. Run with `make sprites`.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <stb_image_write.h> // the implementations are in Debian's libstb
#include <stb_truetype.h>

namespace {

// Positions and offsets in pixels, with y growing downwards, since Picture uses y as its row
// number. A negative y offset therefore moves a shape up.
struct V2
{
    float x, y;
    V2 operator+(V2 o) const { return {x + o.x, y + o.y}; }
    V2 operator-(V2 o) const { return {x - o.x, y - o.y}; }
    V2 operator*(float s) const { return {x * s, y * s}; }
};
float Dot(V2 a, V2 b)
{
    return a.x * b.x + a.y * b.y;
}
float Length(V2 a)
{
    return std::sqrt(Dot(a, a));
}

// Straight colour, not premultiplied, with 0 to 1 as the range that can be stored. Alpha defaults
// to 1, so three numbers give an opaque colour.
struct Rgba
{
    float r, g, b, a = 1;
};

using Shape = std::function<float(V2)>; // signed distance in pixels: below 0 inside

// `half` is the distance from the centre to each side and already includes the rounding, so a
// larger radius eats into the corners without growing the box.
Shape RoundBox(V2 centre, V2 half, float radius)
{
    return [=](V2 p) {
        // Taking absolute values folds the four quadrants into one, and q is then measured from
        // the centre of that corner's arc. With half {48, 48} and radius 4, a point 50 to the
        // right of the centre gives q = {6, -44}, so the result is 6 - 4 = 2 pixels outside.
        const V2 q{std::abs(p.x - centre.x) - half.x + radius, std::abs(p.y - centre.y) - half.y + radius};
        const V2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}
Shape Circle(V2 centre, float radius)
{
    return [=](V2 p) { return Length(p - centre) - radius; };
}
// `radius` runs to the middle of the band and `width` is its full thickness: radius 140 with width
// 3 covers 138.5 to 141.5.
Shape Ring(V2 centre, float radius, float width)
{
    return [=](V2 p) { return std::abs(Length(p - centre) - radius) - width / 2; };
}
Shape Capsule(V2 a, V2 b, float radius)
{
    return [=](V2 p) {
        const V2 pa = p - a, ba = b - a;
        // h is how far along the segment the nearest point lies. Clamping it to 0..1 is what gives
        // the round ends. The two ends must differ, or this divides zero by zero.
        const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
        return Length(pa - ba * h) - radius;
    };
}
// A convex polygon, corners in order.
Shape Polygon(std::vector<V2> corners)
{
    // The corners must run clockwise as seen on screen, because the normal {edge.y, -edge.x}
    // points outwards only then: a top edge going right, {1, 0}, gives {0, -1}, which is up. In
    // the other order no point counts as inside and the shape loses its filled area.
    return [=](V2 p) {
        float inside = -1e9f, nearest = 1e9f;
        bool all_in = true;
        for (size_t i = 0; i < corners.size(); ++i) {
            const V2 a = corners[i], b = corners[(i + 1) % corners.size()];
            const V2 edge = b - a, normal = V2{edge.y, -edge.x} * (1 / Length(edge));
            const float side = Dot(p - a, normal);
            // For a point inside, each side value is zero or negative, and the largest belongs to
            // the closest edge, so it is the signed distance.
            inside = std::max(inside, side);
            all_in = all_in && side <= 0;
            // Outside, the distance to an edge's endless line would be too small beyond its
            // corners, so the nearest point is clamped to the edge itself.
            const float h = std::clamp(Dot(p - a, edge) / Dot(edge, edge), 0.0f, 1.0f);
            nearest = std::min(nearest, Length(p - a - edge * h));
        }
        return all_in ? inside : nearest;
    };
}
// The smaller distance wins, so a point is inside if it is inside either shape. The lambda copies
// both functions, which is why callers can grow a shape in a loop with `x = Union(x, ...)`.
Shape Union(Shape a, Shape b)
{
    return [=](V2 p) { return std::min(a(p), b(p)); };
}
// Negating b turns it inside out, and the larger distance keeps what is in a but not in b.
Shape Cut(Shape a, Shape b)
{
    return [=](V2 p) { return std::max(a(p), -b(p)); };
}

struct Picture
{
    int w, h;
    std::vector<float> px; // premultiplied rgba

    Picture(int w, int h) : w(w), h(h), px(static_cast<size_t>(w * h * 4), 0.0f) {}

    // Paints `shape` in `top` shading to `bottom`, over what is there.
    void Fill(const Shape& shape, Rgba top, Rgba bottom, float soften = 1)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float d = shape({x + 0.5f, y + 0.5f});
                const float cover = std::clamp(0.5f - d / soften, 0.0f, 1.0f);
                if (cover <= 0)
                    continue;
                const float t = static_cast<float>(y) / static_cast<float>(h - 1);
                const Rgba c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                             top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
                Blend(x, y, cover, c);
            }
    }
    // Paints `colour` over pixel (x, y), covering `cover` of it.
    void Blend(int x, int y, float cover, Rgba colour)
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        const float a = cover * colour.a;
        float* p = &px[static_cast<size_t>((y * w + x) * 4)];
        p[0] = colour.r * a + p[0] * (1 - a);
        p[1] = colour.g * a + p[1] * (1 - a);
        p[2] = colour.b * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
    }
    void Fill(const Shape& shape, Rgba colour, float soften = 1) { Fill(shape, colour, colour, soften); }

    // PNG holds straight alpha, so the colours are divided by their alpha again before they are
    // rounded to bytes.
    void Save(const std::filesystem::path& file) const
    {
        std::vector<unsigned char> bytes(px.size());
        for (size_t i = 0; i < px.size(); i += 4) {
            const float a = px[i + 3];
            // Empty pixels would divide by zero, so they become black with alpha 0. The clamp
            // matters too: Shade can push a channel past 1, and without it the byte would wrap
            // round.
            for (int c = 0; c < 3; ++c)
                bytes[i + c] = static_cast<unsigned char>(
                    std::lround(std::clamp(a > 0 ? px[i + c] / a : 0.0f, 0.0f, 1.0f) * 255));
            bytes[i + 3] = static_cast<unsigned char>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
        }
        stbi_write_png(file.c_str(), w, h, 4, bytes.data(), w * 4);
    }
};

// Alpha is left alone. A factor above 1 may take a channel beyond 1, which stays so through the
// blending and is cut off only in Save.
Rgba Shade(Rgba c, float k)
{
    return {c.r * k, c.g * k, c.b * k, c.a};
}

const Rgba kYellow{1.0f, 0.78f, 0.12f}, kOrange{0.96f, 0.52f, 0.1f}, kGreen{0.3f, 0.75f, 0.3f},
    kRed{0.88f, 0.25f, 0.2f}, kBlue{0.2f, 0.55f, 0.9f}, kGrey{0.55f, 0.58f, 0.62f}, kWhite{1, 1, 1},
    kDark{0.16f, 0.17f, 0.2f}, kShadow{0, 0, 0, 0.35f};

// A chunky button: shadow, dark rim, a face that is lighter on top; pressed, it
// sits lower and darker.
Picture Button(int w, int h, Rgba face, bool pressed, bool round = false)
{
    Picture p(w, h);
    // Used only for box buttons, since the `shape` lambda below ignores the radius for round ones.
    // A height of 110 gives corners of 30.8.
    const float r = round ? std::min(w, h) / 2.0f - 4 : h * 0.28f;
    const float sink = pressed ? 4.0f : 0.0f;
    // The resting button sits 3 pixels above the middle to leave room for its shadow. At height
    // 110 the rim spans rows 4 to 100, and 8 to 104 when pressed. Code that draws on a button
    // relies on this centre, h / 2 - 3.
    const V2 centre{w / 2.0f, h / 2.0f - 3 + sink};
    const V2 half{w / 2.0f - 5, h / 2.0f - 7};
    // Round buttons take the smaller half extent as their radius, so they stay circles even where
    // the extents differ.
    auto shape = [&](V2 c, V2 hh, float rr) {
        return round ? Circle(c, std::min(hh.x, hh.y)) : RoundBox(c, hh, rr);
    };
    // Painted first so that the button covers all but its lower edge. A pressed button has none,
    // which makes it look pushed down flat.
    if (!pressed)
        p.Fill(shape(centre + V2{0, 5}, half, r), kShadow, 3);
    p.Fill(shape(centre, half, r), Shade(face, 0.55f));
    const Rgba top = pressed ? Shade(face, 0.8f) : Shade(face, 1.15f),
               bottom = pressed ? Shade(face, 0.65f) : face;
    // Inset by 4 pixels to leave the dark rim showing. The corner radius shrinks by the same 4 so
    // the rim keeps an even width round the corners.
    p.Fill(shape(centre, half - V2{4, 4}, std::max(r - 4, 1.0f)), top, bottom);
    // On a box this is a wide bar. On a round button the lambda turns it into a small spot, as the
    // smaller extent becomes its radius: about 16 pixels at size 128.
    if (!pressed) // a glint along the top
        p.Fill(
            shape(centre - V2{0, half.y * 0.45f}, V2{half.x - 14, half.y * 0.28f}, std::max(r * 0.5f, 1.0f)),
            Rgba{1, 1, 1, 0.25f}, 2);
    return p;
}

// Paints a white symbol with a soft shadow 2 pixels below it. Callers pass the shape at its
// resting place, and the pressed shift is added here.
void Glyph(Picture& p, const Shape& shape, bool pressed)
{
    // Must match `sink` in Button, or the symbol would slide against the face when pressed.
    const V2 sink{0, pressed ? 4.0f : 0.0f};
    // A shape is moved by shifting the sample point the opposite way, so subtracting the offset
    // draws it lower.
    p.Fill([&](V2 q) { return shape(q - sink - V2{0, 2}); }, Rgba{0, 0, 0, 0.3f}, 2);
    p.Fill([&](V2 q) { return shape(q - sink); }, kWhite);
}

// Icons drawn in a square of side s, centred at c.
Shape PauseIcon(V2 c, float s)
{
    // The bars scale with s but their corner radius stays at 4 pixels. At s = 128 the gap between
    // them is about 18 pixels.
    return Union(RoundBox(c - V2{s * 0.16f, 0}, {s * 0.09f, s * 0.28f}, 4),
                 RoundBox(c + V2{s * 0.16f, 0}, {s * 0.09f, s * 0.28f}, 4));
}
Shape PlayIcon(V2 c, float s)
{
    // The tip reaches further from c than the back does, 0.32 against 0.2, which puts the
    // triangle's centre of area close to c.
    return Polygon({c + V2{-s * 0.2f, -s * 0.3f}, c + V2{s * 0.32f, 0}, c + V2{-s * 0.2f, s * 0.3f}});
}
Shape RetryIcon(V2 c, float s)
{
    // The wedge opens the ring from the upper right to just below the right, and the arrowhead
    // added next sits in that opening.
    const Shape arc =
        Cut(Ring(c, s * 0.24f, s * 0.11f), Polygon({c, c + V2{s, -s * 0.6f}, c + V2{s, s * 0.05f}}));
    return Union(arc, Polygon({c + V2{s * 0.12f, -s * 0.42f}, c + V2{s * 0.38f, -s * 0.2f},
                               c + V2{s * 0.1f, -s * 0.06f}}));
}
Shape HomeIcon(V2 c, float s)
{
    const Shape roof =
        Polygon({c + V2{0, -s * 0.34f}, c + V2{s * 0.34f, -s * 0.02f}, c + V2{-s * 0.34f, -s * 0.02f}});
    // The door is cut down to 0.33 s below c, just past the floor at 0.32 s, so it is open at the
    // bottom and leaves no sill.
    const Shape body = Cut(RoundBox(c + V2{0, s * 0.14f}, {s * 0.24f, s * 0.18f}, 2),
                           RoundBox(c + V2{0, s * 0.2f}, {s * 0.07f, s * 0.13f}, 2));
    return Union(roof, body);
}
Shape NextIcon(V2 c, float s)
{
    // The triangles overlap slightly, the left one's tip reaching 0.136 s while the right one's
    // back is at 0, so they join into one symbol.
    return Union(PlayIcon(c - V2{s * 0.12f, 0}, s * 0.8f), PlayIcon(c + V2{s * 0.16f, 0}, s * 0.8f));
}
Shape ArrowIcon(V2 c, float s, float direction) // direction 1 right, -1 left
{
    const float d = direction;
    // The left arrow lists its corners from the bottom up to keep them clockwise, as Polygon
    // needs. Merely mirroring the right arrow's points would reverse the order. The shaft runs
    // 0.02 s into the head so no seam shows.
    return Union(
        Polygon(d > 0 ? std::vector<V2>{c + V2{0, -s * 0.3f}, c + V2{s * 0.32f, 0}, c + V2{0, s * 0.3f}}
                      : std::vector<V2>{c + V2{0, s * 0.3f}, c + V2{-s * 0.32f, 0}, c + V2{0, -s * 0.3f}}),
        RoundBox(c - V2{d * s * 0.14f, 0}, {s * 0.16f, s * 0.1f}, 3));
}
Shape LockIcon(V2 c, float s)
{
    // The box that is cut away begins exactly at the ring's centre, 0.08 s above c, so only the
    // upper half of the ring is left as the shackle.
    return Union(RoundBox(c + V2{0, s * 0.1f}, {s * 0.22f, s * 0.17f}, 5),
                 Cut(Ring(c - V2{0, s * 0.08f}, s * 0.14f, s * 0.07f),
                     RoundBox(c + V2{0, s * 0.1f}, {s, s * 0.18f}, 0)));
}
Shape StarIcon(V2 c, float s)
{
    std::vector<V2> spikes;
    Shape star = Circle(c, s * 0.14f);
    for (int i = 0; i < 5; ++i) {
        // Angles are in radians: -1.5708 points straight up, as y grows downwards, and 1.2566 is a
        // fifth of a full turn.
        const float a = -1.5708f + i * 1.2566f;
        const V2 tip = c + V2{std::cos(a), std::sin(a)} * (s * 0.4f);
        const V2 l = c + V2{std::cos(a - 0.6f), std::sin(a - 0.6f)} * (s * 0.15f);
        const V2 r = c + V2{std::cos(a + 0.6f), std::sin(a + 0.6f)} * (s * 0.15f);
        // Each spike is a four-cornered kite from the centre. Neighbours leave a thin gap between
        // them, which the circle at the start fills near the middle.
        star = Union(star, Polygon({l, tip, r, c}));
    }
    return star;
}
Shape SpeakerIcon(V2 c, float s)
{
    const Shape box = RoundBox(c + V2{-s * 0.2f, 0}, {s * 0.08f, s * 0.1f}, 2);
    // The cone starts at -0.14 s, a little inside the box's right side at -0.12 s, so the two
    // merge.
    const Shape cone = Polygon({c + V2{-s * 0.14f, -s * 0.1f}, c + V2{s * 0.06f, -s * 0.28f},
                                c + V2{s * 0.06f, s * 0.28f}, c + V2{-s * 0.14f, s * 0.1f}});
    const Shape wave = Cut(Ring(c + V2{s * 0.06f, 0}, s * 0.2f, s * 0.06f),
                           Polygon({c + V2{s * 0.06f, 0}, c + V2{-s, -s}, c + V2{-s, s}}));
    return Union(Union(box, cone), wave);
}
Shape NoteIcon(V2 c, float s)
{
    // Head, stem and flag overlap one another, and the flag's left side lies on the stem's left
    // side, so they read as a single outline.
    return Union(Union(Circle(c + V2{-s * 0.12f, s * 0.2f}, s * 0.1f),
                       RoundBox(c + V2{-s * 0.03f, -s * 0.06f}, {s * 0.03f, s * 0.26f}, 1)),
                 Polygon({c + V2{-s * 0.06f, -s * 0.32f}, c + V2{s * 0.22f, -s * 0.22f},
                          c + V2{s * 0.22f, -s * 0.1f}, c + V2{-s * 0.06f, -s * 0.2f}}));
}
Shape WheelShape(V2 c, float r)
{
    // The rim covers 0.72 r to 0.92 r, so the drawn wheel is a little smaller than r: 128.8 pixels
    // for r = 140.
    Shape wheel = Ring(c, r * 0.82f, r * 0.2f);
    wheel = Union(wheel, Circle(c, r * 0.2f));
    // One spoke points up and the others to the lower right and lower left. They end at 0.75 r,
    // within the rim's band, so they meet it without a gap.
    for (float a : {-1.5708f, 0.5236f, 2.618f})
        wheel = Union(wheel, Capsule(c, c + V2{std::cos(a), std::sin(a)} * (r * 0.75f), r * 0.08f));
    return wheel;
}
Shape PhoneTiltIcon(V2 c, float s)
{
    return Cut(RoundBox(c, {s * 0.16f, s * 0.28f}, 6), RoundBox(c, {s * 0.11f, s * 0.2f}, 3));
}
Shape GearIcon(V2 c, float s)
{
    Shape gear = Ring(c, s * 0.2f, s * 0.09f);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4;
        // The teeth reach from 0.23 s to 0.35 s and the ring's outer edge is at 0.245 s, so each
        // tooth is rooted in the ring.
        gear = Union(gear, Circle(c + V2{std::cos(a), std::sin(a)} * (s * 0.29f), s * 0.06f));
    }
    return gear;
}
Shape PowerIcon(V2 c, float s)
{
    // The wedge opens the top of the ring. At the ring's middle line it is about 0.072 s wide to
    // each side, against 0.05 s for the stroke, which leaves a narrow gap on both sides.
    const Shape ring = Cut(Ring(c + V2{0, s * 0.04f}, s * 0.22f, s * 0.07f),
                           Polygon({c, c + V2{-s * 0.2f, -s * 0.5f}, c + V2{s * 0.2f, -s * 0.5f}}));
    return Union(ring, Capsule(c - V2{0, s * 0.3f}, c - V2{0, s * 0.04f}, s * 0.05f));
}
Shape GridIcon(V2 c, float s)
{
    // The squares stand 0.13 s from the centre lines and are 0.1 s to each side, which leaves 0.06
    // s between them.
    Shape grid = RoundBox(c + V2{-s * 0.13f, -s * 0.13f}, {s * 0.1f, s * 0.1f}, 3);
    for (const V2 d : {V2{0.13f, -0.13f}, V2{-0.13f, 0.13f}, V2{0.13f, 0.13f}})
        grid = Union(grid, RoundBox(c + d * s, {s * 0.1f, s * 0.1f}, 3));
    return grid;
}
Shape QuestionIcon(V2 c, float s)
{
    const V2 h = c - V2{0, s * 0.12f}; // the hook's centre; its lower left is open
    const Shape hook =
        Cut(Ring(h, s * 0.14f, s * 0.06f), Polygon({h, h + V2{0, s}, h + V2{-s, s}, h + V2{-s, 0}}));
    // The stem starts at the hook's lowest point, 0.02 s below c, so they join. The dot begins
    // 0.045 s beneath the stem's round end.
    return Union(Union(hook, Capsule(c + V2{0, s * 0.02f}, c + V2{0, s * 0.1f}, s * 0.06f)),
                 Circle(c + V2{0, s * 0.27f}, s * 0.065f));
}
Shape ButtonsIcon(V2 c, float s)
{
    return Union(ArrowIcon(c - V2{s * 0.2f, 0}, s * 0.6f, -1), ArrowIcon(c + V2{s * 0.2f, 0}, s * 0.6f, 1));
}

void IconButton(const std::filesystem::path& folder, const std::string& name, Rgba face, int size,
                const std::function<Shape(V2, float)>& icon, bool round = true)
{
    for (bool pressed : {false, true}) {
        Picture p = Button(size, size, face, pressed, round);
        // The icon is centred on the face of the resting button, h / 2 - 3 as in Button. Adding
        // the pressed shift here would apply it twice, since Glyph already does so.
        Glyph(p, icon({size / 2.0f, size / 2.0f - 3}, static_cast<float>(size)), pressed);
        p.Save(folder / (name + (pressed ? "_pressed.png" : "_normal.png")));
    }
}

// The game's own icon, for the desktop's launcher and the window: a yellow tile
// with a road running into the distance and a cone on it. Its layers, bottom up,
// in a square of side 1, are painted into PNGs of any size and written as an SVG.
struct IconLayer
{
    std::vector<V2> corners; // a convex polygon; none: the rounded box below
    V2 centre{}, half{};
    float radius = 0;
    Rgba top, bottom;     // shading down the whole icon
    bool on_tile = false; // cut to the tile's outline
    bool shadow = false;  // softened twice as much
};

IconLayer IconBox(V2 centre, V2 half, float radius, Rgba colour)
{
    return {{}, centre, half, radius, colour, colour};
}
IconLayer IconPolygon(std::vector<V2> corners, Rgba colour)
{
    return {std::move(corners), {}, {}, 0, colour, colour};
}

constexpr size_t kTileLayer = 1; // the yellow tile, to whose outline the road is cut

const std::vector<IconLayer>& AppIconLayers()
{
    static const std::vector<IconLayer> layers = [] {
        const float m = 0.5f;
        const V2 half{0.45f, 0.45f};
        std::vector<IconLayer> l;
        IconLayer shadow = IconBox({m, m + 0.02f}, half, 0.2f, kShadow);
        shadow.shadow = true;
        l.push_back(shadow);
        l.push_back({{}, {m, m}, half, 0.2f, Shade(kYellow, 1.12f), Shade(kYellow, 0.85f)});
        IconLayer road = IconPolygon(
            {{m - 0.07f, 0.2f}, {m + 0.07f, 0.2f}, {m + 0.36f, 0.86f}, {m - 0.36f, 0.86f}}, kDark);
        road.on_tile = true;
        l.push_back(road);
        for (int k = 0; k < 3; ++k) { // the centre line's dashes, longer as they come nearer
            const float y = 0.27f + 0.19f * k, len = 0.035f + 0.025f * k, w = 0.008f + 0.006f * k;
            l.push_back(IconBox({m, y}, {w, len}, w, kWhite));
        }
        const V2 cone{m + 0.2f, 0.62f};
        l.push_back(IconBox(cone + V2{0, 0.16f}, {0.1f, 0.025f}, 0.01f, Shade(kOrange, 0.7f)));
        l.push_back(IconPolygon({cone + V2{-0.025f, -0.14f}, cone + V2{0.025f, -0.14f},
                                 cone + V2{0.08f, 0.15f}, cone + V2{-0.08f, 0.15f}},
                                kOrange));
        l.push_back(IconBox(cone + V2{0, 0.01f}, {0.055f, 0.018f}, 0.005f, kWhite));
        return l;
    }();
    return layers;
}

Picture AppIcon(int size)
{
    const float s = static_cast<float>(size);
    const float soften = std::max(1.0f, s / 128);
    const auto scaled = [s](const IconLayer& layer) -> Shape {
        if (layer.corners.empty())
            return RoundBox(layer.centre * s, layer.half * s, layer.radius * s);
        std::vector<V2> corners;
        for (const V2 c : layer.corners)
            corners.push_back(c * s);
        return Polygon(corners);
    };
    const Shape tile = scaled(AppIconLayers()[kTileLayer]);
    Picture p(size, size);
    for (const IconLayer& layer : AppIconLayers()) {
        Shape shape = scaled(layer);
        if (layer.on_tile)
            shape = [shape, tile](V2 q) { return std::max(shape(q), tile(q)); };
        p.Fill(shape, layer.top, layer.bottom, layer.shadow ? 2 * soften : soften);
    }
    return p;
}

// The same layers as an SVG of side 256: the PNGs' shapes, colours and shading.
void SaveAppIconSvg(const std::filesystem::path& file)
{
    constexpr float kSide = 256;
    const auto number = [](float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", v * kSide);
        std::string n = text;
        n.erase(n.find_last_not_of('0') + 1);
        if (n.back() == '.')
            n.pop_back();
        return n;
    };
    const auto colour = [](Rgba c) {
        char text[8];
        const auto byte = [](float v) {
            return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        };
        std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
        return std::string(text);
    };
    const auto outline = [&](const IconLayer& l) {
        if (!l.corners.empty()) {
            std::string points;
            for (const V2 c : l.corners)
                points.append(points.empty() ? "" : " ").append(number(c.x)).append(",").append(number(c.y));
            return "<polygon points=\"" + points + "\"";
        }
        return "<rect x=\"" + number(l.centre.x - l.half.x) + "\" y=\"" + number(l.centre.y - l.half.y) +
               "\" width=\"" + number(2 * l.half.x) + "\" height=\"" + number(2 * l.half.y) + "\" rx=\"" +
               number(l.radius) + "\"";
    };
    std::string defs, body;
    const std::vector<IconLayer>& layers = AppIconLayers();
    defs += "    <clipPath id=\"tile\">" + outline(layers[kTileLayer]) + "/></clipPath>\n";
    defs += "    <filter id=\"soft\" x=\"-10%\" y=\"-10%\" width=\"120%\" height=\"120%\">"
            "<feGaussianBlur stdDeviation=\"1.5\"/></filter>\n";
    for (size_t i = 0; i < layers.size(); ++i) {
        const IconLayer& l = layers[i];
        std::string fill = "fill=\"" + colour(l.top) + "\"";
        if (l.top.r != l.bottom.r || l.top.g != l.bottom.g || l.top.b != l.bottom.b) {
            const std::string id = "shade" + std::to_string(i);
            defs += "    <linearGradient id=\"" + id +
                    "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"" + number(1) +
                    "\"><stop offset=\"0\" stop-color=\"" + colour(l.top) +
                    "\"/><stop offset=\"1\" stop-color=\"" + colour(l.bottom) + "\"/></linearGradient>\n";
            fill = "fill=\"url(#" + id + ")\"";
        }
        if (l.top.a < 1) {
            char opacity[16];
            std::snprintf(opacity, sizeof opacity, "%.2f", l.top.a);
            fill += std::string(" fill-opacity=\"") + opacity + "\"";
        }
        body += "  " + outline(l) + " " + fill;
        if (l.on_tile)
            body += " clip-path=\"url(#tile)\"";
        if (l.shadow)
            body += " filter=\"url(#soft)\"";
        body += "/>\n";
    }
    std::ofstream out(file);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        << "  <defs>\n"
        << defs << "  </defs>\n"
        << body << "</svg>\n";
}

// The game's typeface, which fonts-dejavu-core installs where the game reads it too.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Text set with stb_truetype: measured and painted at an em of `pixels`, kerned.
class Typeface
{
public:
    // False, having said what is missing, when the font cannot be read.
    bool Load(const char* file)
    {
        std::ifstream in(file, std::ios::binary);
        ttf.assign(std::istreambuf_iterator<char>(in), {});
        if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
            std::fprintf(stderr, "cannot read the font %s: install the Debian package fonts-dejavu-core\n",
                         file);
            return false;
        }
        return true;
    }
    float Width(const std::string& text, float pixels) const
    {
        float x = 0;
        Walk(text, pixels, [&](int, float at) { x = at; });
        return x;
    }
    // Capital letters' height: the letter H's.
    float CapHeight(float pixels) const
    {
        int x0, y0, x1, y1;
        stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1);
        return static_cast<float>(y1) * stbtt_ScaleForMappingEmToPixels(&info, pixels);
    }
    // Paints `text` from `origin`, the left end of its baseline.
    void Write(Picture& p, const std::string& text, V2 origin, float pixels, Rgba colour) const
    {
        const float scale = stbtt_ScaleForMappingEmToPixels(&info, pixels);
        std::vector<unsigned char> coverage;
        Walk(text, pixels, [&](int glyph, float pen) {
            if (glyph < 0)
                return;
            const float x = origin.x + pen, shift = x - std::floor(x);
            int x0, y0, x1, y1;
            stbtt_GetCodepointBitmapBoxSubpixel(&info, glyph, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
            const int w = x1 - x0, h = y1 - y0;
            if (w <= 0 || h <= 0)
                return;
            coverage.assign(static_cast<size_t>(w * h), 0);
            stbtt_MakeCodepointBitmapSubpixel(&info, coverage.data(), w, h, w, scale, scale, shift, 0, glyph);
            const int left = static_cast<int>(std::floor(x)) + x0,
                      top = static_cast<int>(std::lround(origin.y)) + y0;
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col)
                    if (const unsigned char c = coverage[static_cast<size_t>(row * w + col)])
                        p.Blend(left + col, top + row, c / 255.0f, colour);
        });
    }

private:
    // Calls `glyph(code point, pen position)` for each character in turn, then `glyph(-1, width)`.
    void Walk(const std::string& text, float pixels, const std::function<void(int, float)>& glyph) const
    {
        const float scale = stbtt_ScaleForMappingEmToPixels(&info, pixels);
        float pen = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const int c = static_cast<unsigned char>(text[i]);
            glyph(c, pen);
            int advance, bearing;
            stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
            pen += advance * scale;
            if (i + 1 < text.size())
                pen +=
                    stbtt_GetCodepointKernAdvance(&info, c, static_cast<unsigned char>(text[i + 1])) * scale;
        }
        glyph(-1, pen);
    }

    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
};

// The town's streets, as their name plates spell them.
const std::vector<std::string> kStreetNames = {"South Street", "Main Street",   "North Street",
                                               "West Avenue",  "Centre Avenue", "East Avenue"};
const Rgba kSignGreen{0.05f, 0.36f, 0.22f};

// A street's name plate: white letters on green inside a white rim, as big as the longest name
// allows, so every plate's letters are of one size. Opaque: the town is drawn without blending.
Picture StreetSign(const Typeface& type, const std::string& name, float pixels)
{
    Picture p(720, 128);
    p.Fill(RoundBox({360, 64}, {360, 64}, 0), Shade(kSignGreen, 1.1f), Shade(kSignGreen, 0.9f));
    p.Fill(Cut(RoundBox({360, 64}, {352, 56}, 14), RoundBox({360, 64}, {346, 50}, 10)), kWhite);
    const float width = type.Width(name, pixels), cap = type.CapHeight(pixels);
    // Written round a small circle too, which thickens the strokes: thin ones fade to green from afar.
    const V2 origin{360 - width / 2, 64 + cap / 2};
    type.Write(p, name, origin, pixels, kWhite);
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * 3.14159265f / 4;
        type.Write(p, name, origin + V2{std::cos(a), std::sin(a)} * (pixels * 0.025f), pixels, kWhite);
    }
    return p;
}

// The game's icon: the desktop's PNGs and SVG, and the window's own, read from the assets.
void DrawAppIcons(const std::filesystem::path& folder, const std::filesystem::path& icons)
{
    for (int size : {48, 64, 128, 256}) {
        std::filesystem::create_directories(icons / std::to_string(size));
        AppIcon(size).Save(icons / std::to_string(size) / "roadcrew.png");
    }
    std::filesystem::create_directories(icons / "scalable");
    SaveAppIconSvg(icons / "scalable" / "roadcrew.svg");
    AppIcon(64).Save(folder / "window_icon.png"); // the window's own, read from the assets
}

// The coloured buttons and the icon buttons of the menus, the level and the settings.
void DrawButtons(const std::filesystem::path& folder)
{
    for (const auto& [name, face] : std::vector<std::pair<std::string, Rgba>>{{"button_yellow", kYellow},
                                                                              {"button_green", kGreen},
                                                                              {"button_red", kRed},
                                                                              {"button_blue", kBlue}})
        for (bool pressed : {false, true})
            Button(320, 110, face, pressed)
                .Save(folder / (name + (pressed ? "_pressed.png" : "_normal.png")));

    IconButton(folder, "pause", kYellow, 128, PauseIcon);
    IconButton(folder, "resume", kGreen, 128, PlayIcon);
    IconButton(folder, "retry", kOrange, 128, RetryIcon);
    IconButton(folder, "home", kBlue, 128, HomeIcon);
    IconButton(folder, "next", kGreen, 128, NextIcon);
    IconButton(folder, "steer_left", kGrey, 160, [](V2 c, float s) { return ArrowIcon(c, s, -1); });
    IconButton(folder, "steer_right", kGrey, 160, [](V2 c, float s) { return ArrowIcon(c, s, 1); });
    IconButton(folder, "camera", kBlue, 112, [](V2 c, float s) {
        return Union(Cut(RoundBox(c + V2{0, s * 0.04f}, {s * 0.3f, s * 0.2f}, 6),
                         Circle(c + V2{0, s * 0.04f}, s * 0.12f)),
                     RoundBox(c - V2{0, s * 0.2f}, {s * 0.1f, s * 0.06f}, 2));
    });
    IconButton(folder, "scheme_buttons", kGrey, 128, ButtonsIcon, false);
    IconButton(folder, "scheme_tilt", kGrey, 128, PhoneTiltIcon, false);
    IconButton(
        folder, "scheme_wheel", kGrey, 128, [](V2 c, float s) { return WheelShape(c, s * 0.32f); }, false);
    IconButton(folder, "sound", kBlue, 96, SpeakerIcon);
    IconButton(folder, "play", kGreen, 240, [](V2 c, float s) { return WheelShape(c, s * 0.3f); });
    IconButton(folder, "settings", kBlue, 128, GearIcon);
    IconButton(folder, "help", kBlue, 128, QuestionIcon);
    IconButton(folder, "exit", kRed, 128, PowerIcon);
    IconButton(folder, "more_games", kOrange, 128, GridIcon);
    IconButton(folder, "page_left", kOrange, 112, [](V2 c, float s) { return ArrowIcon(c, s, -1); });
    IconButton(folder, "page_right", kOrange, 112, [](V2 c, float s) { return ArrowIcon(c, s, 1); });
}

// The play button's ring, the video badge and the music button.
void DrawPlayRingAndBadges(const std::filesystem::path& folder)
{
    // The ring that turns round the play button: a band with notches.
    Picture ring(320, 320);
    Shape band = Ring({160, 160}, 146, 14);
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 6;
        band = Union(band, Circle(V2{160, 160} + V2{std::cos(a), std::sin(a)} * 146, 9));
    }
    ring.Fill(band, Shade(kYellow, 1.1f), kOrange);
    ring.Save(folder / "play_ring.png");
    // A level's unlock offer: a video badge.
    Picture offer(96, 96);
    offer.Fill(Circle({48, 51}, 42), kShadow, 3);
    offer.Fill(Circle({48, 48}, 42), Shade(kRed, 1.1f), Shade(kRed, 0.8f));
    offer.Fill(PlayIcon({50, 48}, 96), kWhite);
    offer.Save(folder / "video_badge.png");
    IconButton(folder, "music", kBlue, 96, NoteIcon);
}

// The driving controls: the pedals and the steering wheel.
void DrawDrivingControls(const std::filesystem::path& folder)
{
    // Pedals: accelerator green, brake red, ribbed.
    for (const auto& [name, face] :
         std::vector<std::pair<std::string, Rgba>>{{"accelerator", kGreen}, {"brake", kRed}})
        for (bool pressed : {false, true}) {
            Picture p = Button(150, 220, face, pressed);
            for (int i = 0; i < 4; ++i)
                Glyph(p, RoundBox({75, 55.0f + i * 36}, {42, 6}, 6), pressed);
            p.Save(folder / (name + (pressed ? "_pressed.png" : "_normal.png")));
        }

    Picture wheel(300, 300);
    wheel.Fill(WheelShape({150, 156}, 140), kShadow, 3);
    wheel.Fill(WheelShape({150, 150}, 140), Shade(kGrey, 1.1f), Shade(kDark, 1.4f));
    wheel.Save(folder / "steering_wheel.png");
}

// Level selection's buttons, the lock and the star.
void DrawLevelButtons(const std::filesystem::path& folder)
{
    // Level buttons: numbered by the game's text over them; locked shows a padlock.
    for (bool pressed : {false, true})
        Button(170, 170, kYellow, pressed)
            .Save(folder / (std::string("level") + (pressed ? "_pressed.png" : "_normal.png")));
    Picture locked = Button(170, 170, kGrey, false);
    Glyph(locked, LockIcon({85, 82}, 170), false);
    locked.Save(folder / "level_locked.png");
    // The chosen level: bright green with a white ring, plainly not the pressed look.
    Picture selected = Button(170, 170, kGreen, false);
    selected.Fill(Ring({85, 82}, 70, 5), kWhite);
    selected.Save(folder / "level_selected.png");
    Picture star(96, 96);
    star.Fill(StarIcon({48, 50}, 96), Rgba{0, 0, 0, 0.3f}, 2);
    star.Fill(StarIcon({48, 47}, 96), kYellow, Shade(kOrange, 1.0f));
    star.Save(folder / "star.png");
}

// The dialog panel, the slider; the printing machine's belt and the finish flag,
// textures of the world, go to `textures`.
void DrawPanelsAndSlider(const std::filesystem::path& folder, const std::filesystem::path& textures)
{
    Picture panel(640, 440);
    panel.Fill(RoundBox({320, 226}, {310, 206}, 36), kShadow, 4);
    panel.Fill(RoundBox({320, 220}, {310, 206}, 36), kOrange);
    panel.Fill(RoundBox({320, 220}, {298, 194}, 28), Rgba{0.98f, 0.95f, 0.88f}, Rgba{0.92f, 0.86f, 0.76f});
    for (int i = 0; i < 8; ++i) // hazard stripes along the top
        panel.Fill(Polygon({{float(40 + i * 72), 28},
                            {float(76 + i * 72), 28},
                            {float(56 + i * 72), 52},
                            {float(20 + i * 72), 52}}),
                   Rgba{0.1f, 0.1f, 0.1f, 0.85f});
    panel.Save(folder / "panel.png");

    Picture track(400, 40);
    track.Fill(RoundBox({200, 20}, {190, 8}, 8), Shade(kDark, 1.5f));
    track.Save(folder / "slider_track.png");
    // The printing machine's belt: rubber with cross ribs, scrolled along its length.
    Picture belt(64, 64);
    belt.Fill(RoundBox({32, 32}, {32, 32}, 0), Rgba{0.16f, 0.16f, 0.17f});
    for (int i = 0; i < 4; ++i)
        belt.Fill(RoundBox({32, float(8 + i * 16)}, {32, 3}, 0), Rgba{0.42f, 0.42f, 0.4f});
    belt.Save(textures / "belt.png");
    // The finish flag: black and white squares.
    Picture flag(64, 64);
    flag.Fill(RoundBox({32, 32}, {32, 32}, 0), Rgba{0.96f, 0.96f, 0.94f});
    for (int y = 0; y < 4; ++y)
        for (int x = (y % 2); x < 4; x += 2)
            flag.Fill(RoundBox({float(8 + x * 16), float(8 + y * 16)}, {8, 8}, 0), Rgba{0.08f, 0.08f, 0.09f});
    flag.Save(textures / "finish_flag.png");
    Picture knob(64, 64);
    knob.Fill(Circle({32, 35}, 26), kShadow, 3);
    knob.Fill(Circle({32, 32}, 26), Shade(kYellow, 1.1f), kOrange);
    knob.Save(folder / "slider_knob.png");
}

// The minimap's frame and the player's arrow on it.
void DrawMinimap(const std::filesystem::path& folder)
{
    Picture frame(320, 320);
    frame.Fill(Ring({160, 160}, 148, 16), Shade(kDark, 1.6f), kDark);
    frame.Fill(Ring({160, 160}, 140, 3), Rgba{1, 1, 1, 0.4f});
    frame.Save(folder / "minimap_frame.png");
    // The player on the minimap: an arrow pointing the way the vehicle faces, a
    // dark edge and a white rim round it so it shows on roads, grass and roofs.
    Picture player(96, 96);
    const V2 tip{48, 8}, notch{48, 62};
    const Shape arrow = Union(Polygon({tip, {84, 86}, notch}), Polygon({tip, notch, {12, 86}}));
    player.Fill([&](V2 q) { return arrow(q - V2{0, 3}) - 7; }, kShadow, 3);
    player.Fill([&](V2 q) { return arrow(q) - 7; }, kDark);
    player.Fill([&](V2 q) { return arrow(q) - 4; }, kWhite);
    player.Fill(arrow, Shade(kBlue, 1.15f), Shade(kBlue, 0.85f));
    player.Save(folder / "minimap_player.png");
}

// The task step button and the damage report's pictures.
void DrawTaskPictures(const std::filesystem::path& folder)
{
    Picture task(220, 220); // the pulsing task step button's base
    task.Fill(Circle({110, 114}, 100), kShadow, 3);
    task.Fill(Circle({110, 110}, 100), Shade(kYellow, 1.1f), kOrange);
    task.Fill(Ring({110, 110}, 92, 6), Rgba{1, 1, 1, 0.5f});
    task.Save(folder / "task_button.png");
    // The damage report's pictures: the patch seen from above, as it was scanned.
    for (const bool major : {false, true})
        for (const bool round : {false, true}) {
            Picture damage(240, 150);
            damage.Fill(RoundBox({120, 78}, {112, 68}, 14), kShadow, 3);
            damage.Fill(RoundBox({120, 75}, {112, 68}, 14), Rgba{0.33f, 0.33f, 0.35f},
                        Rgba{0.26f, 0.26f, 0.28f});
            const V2 c{120, 75};
            const Shape patch = round ? Circle(c, 50) : RoundBox(c, {48, 48}, 4);
            damage.Fill(patch, Rgba{0.5f, 0.45f, 0.38f}, Rgba{0.42f, 0.38f, 0.32f});
            if (major) // broken right through: a deep hole in the middle
                damage.Fill(round ? Circle(c, 30) : RoundBox(c, {28, 28}, 6), Rgba{0.12f, 0.11f, 0.1f});
            const std::vector<std::pair<V2, V2>> cracks = {{{96, 50}, {112, 70}},
                                                           {{112, 70}, {104, 96}},
                                                           {{130, 52}, {146, 82}},
                                                           {{146, 82}, {136, 104}}};
            for (const auto& [from, to] : cracks)
                damage.Fill(Capsule(from, to, major ? 3.0f : 1.8f), Rgba{0.1f, 0.09f, 0.08f});
            damage.Fill(Cut(patch, [&](V2 q) { return patch(q) + 4; }), kYellow); // the scanner's outline
            damage.Save(folder / (std::string("damage_") + (major ? "major" : "minor") +
                                  (round ? "_circle" : "_square") + ".png"));
        }
}

// Cross-promotion icons: the studio's other games, as rounded app tiles.
void DrawPromotedIcons(const std::filesystem::path& folder)
{
    const std::vector<std::pair<Rgba, std::function<Shape(V2, float)>>> promoted = {
        {kRed, StarIcon},   {kBlue, [](V2 c, float s) { return WheelShape(c, s * 0.3f); }},
        {kGreen, HomeIcon}, {kOrange, NextIcon},
        {kGrey, NoteIcon},  {kYellow, PlayIcon},
    };
    for (size_t i = 0; i < promoted.size(); ++i) {
        Picture icon(160, 160);
        icon.Fill(RoundBox({80, 84}, {72, 72}, 30), kShadow, 3);
        icon.Fill(RoundBox({80, 80}, {72, 72}, 30), Shade(promoted[i].first, 1.15f),
                  Shade(promoted[i].first, 0.8f));
        Glyph(icon, promoted[i].second({80, 80}, 160), false);
        icon.Save(folder / ("icon_" + std::to_string(i) + ".png"));
    }
}

// Street name plates, named after their street: sign_main_street.png (textures of the world).
void DrawStreetSigns(const Typeface& type, const std::filesystem::path& folder)
{
    float sign_pixels = 90;
    for (const std::string& name : kStreetNames) // the longest name fills its plate between the rims
        sign_pixels = std::min(sign_pixels, 90 * 640 / type.Width(name, 90));
    for (const std::string& name : kStreetNames) {
        std::string file = "sign_" + name;
        std::transform(file.begin(), file.end(), file.begin(),
                       [](char c) { return c == ' ' ? '_' : static_cast<char>(std::tolower(c)); });
        StreetSign(type, name, sign_pixels).Save(folder / (file + ".png"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : "assets/sprites";
    const std::filesystem::path icons = argc > 2 ? argv[2] : "packaging/icons";
    const std::filesystem::path textures = argc > 3 ? argv[3] : "assets/textures";
    Typeface type;
    if (!type.Load(kFontFile))
        return 1;
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(textures);
    DrawAppIcons(folder, icons);
    DrawButtons(folder);
    DrawPlayRingAndBadges(folder);
    DrawDrivingControls(folder);
    DrawLevelButtons(folder);
    DrawPanelsAndSlider(folder, textures);
    DrawMinimap(folder);
    DrawTaskPictures(folder);
    DrawPromotedIcons(folder);
    DrawStreetSigns(type, textures);
    std::printf("sprites written to %s\n", folder.c_str());
    return 0;
}
