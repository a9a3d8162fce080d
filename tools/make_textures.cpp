// Draws the town's surface textures into assets/textures/: building facades (brick,
// render, concrete and glass, one window bay a tile; shopfronts), roofs, asphalt new,
// damaged and patched, pavement slabs, kerbs, grass, brick, concrete, painted metal,
// tyre tread, bark and leaves. Each tiles seamlessly: every pattern repeats with the
// picture's size. Run with `make textures`.
//
// The same bytes on every machine and every run: the noise is integer hashing, and
// all the arithmetic is on integers (a shade is 0 to 255, a weight 0 to 256), with
// square roots of whole numbers the only floating point, which IEEE rounds alike
// everywhere.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <stb_image_write.h> // the implementation is in Debian's libstb

namespace {

struct Rgb
{
    int r, g, b;
};

Rgb Mix(Rgb a, Rgb b, int t) // t of 256 towards b
{
    t = std::clamp(t, 0, 256);
    return {a.r + (b.r - a.r) * t / 256, a.g + (b.g - a.g) * t / 256, a.b + (b.b - a.b) * t / 256};
}
Rgb Shade(Rgb c, int k) // k of 256: 256 leaves it
{
    return {c.r * k / 256, c.g * k / 256, c.b * k / 256};
}
Rgb Add(Rgb c, int d)
{
    return {c.r + d, c.g + d, c.b + d};
}

struct Picture
{
    int w, h;
    std::vector<Rgb> px;

    Picture(int w, int h, Rgb fill) : w(w), h(h), px(static_cast<size_t>(w * h), fill) {}
    // Coordinates wrap round, as the texture does.
    Rgb& At(int x, int y) { return px[static_cast<size_t>(((y % h + h) % h) * w + (x % w + w) % w)]; }
    // Paints a rectangle [x0, x1) x [y0, y1), wrapping round the edges.
    template <class Paint> void Rect(int x0, int y0, int x1, int y1, Paint paint)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                At(x, y) = paint(At(x, y), x, y);
    }
    template <class Paint> void Each(Paint paint) { Rect(0, 0, w, h, paint); }
    void Save(const std::filesystem::path& file) const
    {
        std::vector<unsigned char> bytes;
        bytes.reserve(px.size() * 3);
        for (const Rgb& c : px)
            for (int v : {c.r, c.g, c.b})
                bytes.push_back(static_cast<unsigned char>(std::clamp(v, 0, 255)));
        stbi_write_png(file.c_str(), w, h, 3, bytes.data(), w * 3);
    }
};

uint32_t Hash(int x, int y, uint32_t seed)
{
    uint32_t h =
        static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}
int Random(int x, int y, uint32_t seed, int range) // 0 to range - 1
{
    return static_cast<int>(Hash(x, y, seed) % static_cast<uint32_t>(range));
}

// Smooth value noise, 0 to 65535, over lattice cells `cx` by `cy` pixels that
// divide the picture's size, so it tiles with the picture.
int Noise(int x, int y, int w, int h, int cx, int cy, uint32_t seed)
{
    const int nx = w / cx, ny = h / cy;
    const int gx = (x % w + w) % w / cx, gy = (y % h + h) % h / cy;
    auto corner = [&](int i, int j) {
        return static_cast<int64_t>(Hash((gx + i) % nx, (gy + j) % ny, seed) & 0xffff);
    };
    auto smooth = [](int64_t f, int64_t cell) { // 0 to 65536, eased at both ends
        const int64_t t = f * 65536 / cell;
        return t * t / 65536 * (3 * 65536 - 2 * t) / 65536;
    };
    const int64_t sx = smooth((x % w + w) % w % cx, cx), sy = smooth((y % h + h) % h % cy, cy);
    const int64_t top = corner(0, 0) * (65536 - sx) + corner(1, 0) * sx;
    const int64_t bottom = corner(0, 1) * (65536 - sx) + corner(1, 1) * sx;
    return static_cast<int>((top * (65536 - sy) + bottom * sy) >> 32);
}
// Octaves of noise from cells of `cell` pixels down, each half the last's weight;
// 0 to 65535.
int Fractal(int x, int y, int w, int h, int cell, int octaves, uint32_t seed)
{
    int64_t sum = 0, weight = 0;
    for (int o = 0, k = 256; o < octaves && cell >= 1; ++o, cell /= 2, k /= 2) {
        sum += static_cast<int64_t>(Noise(x, y, w, h, cell, cell, seed + static_cast<uint32_t>(o))) * k;
        weight += k;
    }
    return static_cast<int>(sum / weight);
}
// Noise as a signed swing of `amount` shades either way.
int Swing(int noise, int amount)
{
    return (noise - 32768) * amount / 32768;
}

// Cells round one jittered point in each square of `cell` pixels (which divides
// the picture's size): the nearest point's number and the distances, in pixels, to
// the nearest and the second nearest.
struct Cells
{
    uint32_t id;
    double nearest, second;
};
Cells Voronoi(int x, int y, int w, int h, int cell, uint32_t seed)
{
    const int nx = w / cell, ny = h / cell, gx = x / cell, gy = y / cell;
    int64_t d1 = INT64_MAX, d2 = INT64_MAX;
    uint32_t id = 0;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const int cxi = ((gx + i) % nx + nx) % nx, cyi = ((gy + j) % ny + ny) % ny;
            const uint32_t hsh = Hash(cxi, cyi, seed);
            // The point in 1/16 pixels, and the pixel's centre, unwrapped to this side.
            const int64_t px = ((gx + i) * cell) * 16 + static_cast<int64_t>(hsh % (16u * cell));
            const int64_t py = ((gy + j) * cell) * 16 + static_cast<int64_t>((hsh >> 12) % (16u * cell));
            const int64_t dx = px - (x * 16 + 8), dy = py - (y * 16 + 8);
            const int64_t d = dx * dx + dy * dy;
            if (d < d1) {
                d2 = d1;
                d1 = d;
                id = hsh;
            } else if (d < d2) {
                d2 = d;
            }
        }
    return {id, std::sqrt(static_cast<double>(d1)) / 16, std::sqrt(static_cast<double>(d2)) / 16};
}

// Fine grain: each pixel a few shades off, at random.
void Grain(Picture& p, int amount, uint32_t seed)
{
    p.Each([&](Rgb c, int x, int y) { return Add(c, Random(x, y, seed, 2 * amount + 1) - amount); });
}
// Broad patches lighter and darker.
void Blotches(Picture& p, int cell, int amount, uint32_t seed)
{
    p.Each(
        [&](Rgb c, int x, int y) { return Add(c, Swing(Fractal(x, y, p.w, p.h, cell, 3, seed), amount)); });
}

// Asphalt: dark binder with stones of the aggregate showing, lighter and darker,
// worn smoother and paler in broad patches.
Picture Asphalt(Rgb base, int stones, uint32_t seed)
{
    Picture p(256, 256, base);
    p.Each([&](Rgb c, int x, int y) {
        const int r = Random(x, y, seed, 1000);
        int d = Swing(Noise(x, y, 256, 256, 4, 4, seed + 1), 10);
        if (r < stones)
            d += 18 + r % 22; // a pale stone
        else if (r > 990)
            d -= 14;
        return Add(c, d);
    });
    Blotches(p, 64, 9, seed + 2);
    Grain(p, 4, seed + 3);
    return p;
}

// Worn asphalt broken into a web of cracks, the stones loose and pale in patches,
// some patches broken right through to darker holes.
Picture DamagedAsphalt()
{
    Picture p = Asphalt({78, 76, 72}, 70, 11);
    p.Each([&](Rgb c, int x, int y) {
        const int wear = Fractal(x, y, 256, 256, 64, 3, 12);
        if (wear > 42000) // ravelled: binder gone, stones bare
            c = Mix(c, Add(c, Random(x, y, 13, 40) - 6), 160);
        const Cells v = Voronoi(x, y, 256, 256, 32, 14);
        const double edge = v.second - v.nearest;
        const double width = 1.1 + (wear - 20000) / 20000.0;
        if (edge < width && wear > 18000)
            c = Mix(c, {24, 23, 22}, edge < width * 0.5 ? 230 : 150);
        const Cells fine = Voronoi(x, y, 256, 256, 16, 15);
        if (wear > 36000 && fine.second - fine.nearest < 0.8)
            c = Mix(c, {30, 29, 27}, 180);
        if (Fractal(x, y, 256, 256, 32, 2, 16) > 50000) // a hole, its rim crumbled
            c = Mix(c, {34, 32, 30}, 200);
        return c;
    });
    return p;
}

// A patch laid fresh: black, fine, even, rolled to a faint sheen.
Picture FreshAsphalt()
{
    Picture p(256, 256, {30, 30, 32});
    p.Each([&](Rgb c, int x, int y) {
        const int r = Random(x, y, 21, 1000);
        return Add(c, (r < 25 ? 14 + r % 10 : 0) + Swing(Noise(x, y, 256, 256, 8, 8, 22), 4));
    });
    Blotches(p, 128, 4, 23);
    Grain(p, 2, 24);
    return p;
}

// Square concrete slabs, each a little lighter or darker, laid in a grid with
// sand in the joints, chipped and stained here and there.
Picture Pavement()
{
    constexpr int kSlab = 64;
    Picture p(256, 256, {176, 172, 164});
    p.Each([&](Rgb c, int x, int y) {
        const int sx = x / kSlab, sy = y / kSlab, fx = x % kSlab, fy = y % kSlab;
        c = Add(c, Random(sx, sy, 31, 25) - 12);
        if (fx < 2 || fy < 2)
            return Rgb{112, 106, 96};
        if (fx == 2 || fy == 2)
            return Add(c, 12); // the slab's worn edge catches the light
        if (fx == kSlab - 1 || fy == kSlab - 1)
            return Add(c, -14);
        return Add(c, Swing(Noise(x, y, 256, 256, 8, 8, 32), 6));
    });
    p.Each([&](Rgb c, int x, int y) {
        const int stain = Fractal(x, y, 256, 256, 32, 3, 33);
        return stain > 46000 ? Shade(c, 256 - (stain - 46000) / 400) : c;
    });
    Grain(p, 7, 34);
    return p;
}

// Granite kerb stones a metre long: speckled grey, a joint at each end.
Picture Kerb()
{
    Picture p(128, 128, {168, 168, 166});
    p.Each([&](Rgb c, int x, int y) {
        const int r = Random(x, y, 41, 100);
        c = Add(c, r < 12 ? -60 : r > 90 ? 30 : Random(x, y, 42, 21) - 10);
        c = Add(c, Swing(Noise(x, y, 128, 128, 16, 16, 43), 8));
        if (x % 128 < 2 || y % 128 < 2)
            c = Rgb{90, 88, 84};
        return c;
    });
    return p;
}

// Mown grass: blades of several greens, clover darker, dry patches yellowing.
Picture Grass()
{
    Picture p(256, 256, {86, 128, 58});
    p.Each([&](Rgb c, int x, int y) {
        const int dry = Fractal(x, y, 256, 256, 64, 3, 51);
        c = Mix(c, {140, 142, 72}, std::max(0, dry - 36000) / 60);
        const int lush = Fractal(x, y, 256, 256, 16, 2, 52);
        c = Mix(c, {48, 96, 40}, std::max(0, lush - 38000) / 50);
        // Blades: short streaks, lighter tips and darker roots.
        const int blade = Noise(x, y, 256, 256, 1, 4, 53);
        c = Add(c, Swing(blade, 22));
        if (Random(x, y, 54, 100) < 4)
            c = Add(c, 30);
        return c;
    });
    return p;
}

// Bricks in stretcher bond, `brick` by `course` pixels with joints of one, each a
// little different in colour; `burnt` in a thousand come out dark.
void Bricks(Picture& p, int x0, int y0, int x1, int y1, int brick, int course, int burnt, uint32_t seed)
{
    p.Rect(x0, y0, x1, y1, [&](Rgb, int x, int y) {
        const int row = y / course, shift = row % 2 ? brick / 2 : 0;
        const int column = (x + shift) / brick;
        if (y % course == course - 1 || (x + shift) % brick == 0)
            return Add({176, 168, 156}, Random(x, y, seed + 2, 13) - 6);
        const int k = Random(column, row, seed, 1000);
        Rgb c{150, 70, 50};
        c = Mix(c, {172, 96, 64}, k % 160);
        if (k < burnt)
            c = Mix(c, {96, 52, 42}, 110);
        c = Add(c, Random(x, y, seed + 1, 17) - 8);
        if (y % course == 0)
            c = Add(c, 8);
        return c;
    });
}

// Glass seen from the street: the sky's reflection paling towards the top, a
// sheen across it, the room behind dim.
Rgb Glass(int x, int y, int top, int bottom, uint32_t seed)
{
    const int t = (y - top) * 256 / std::max(1, bottom - top);
    Rgb c = Mix({138, 160, 182}, {52, 62, 76}, t);
    if ((x + y) % 90 < 14)
        c = Add(c, 16);
    return Add(c, Swing(Noise(x, y, 256, 256, 32, 32, seed), 10));
}

// A window in its opening: the reveal in shadow, a frame round two panes with a
// top light, a sill beneath throwing its own shadow.
void Window(Picture& p, int x0, int y0, int x1, int y1, Rgb frame, Rgb sill, uint32_t seed)
{
    p.Rect(x0, y0, x1, y1, [&](Rgb c, int, int) { return Shade(c, 120); }); // the reveal
    const int f = 5, middle = (x0 + x1) / 2, transom = y0 + (y1 - y0) * 3 / 10;
    p.Rect(x0 + 3, y0 + 4, x1, y1, [&](Rgb, int x, int y) {
        const bool bar = x < x0 + 3 + f || x >= x1 - f || y < y0 + 4 + f || y >= y1 - f ||
                         std::abs(x - middle) < 2 || std::abs(y - transom) < 2;
        if (bar)
            return Add(frame, x < x0 + 5 || y < y0 + 6 ? -30 : 0);
        return Glass(x, y, y0, y1, seed);
    });
    p.Rect(x0 - 6, y1, x1 + 6, y1 + 7,
           [&](Rgb, int x, int y) { return Add(sill, y == y1 ? 14 : Random(x, y, seed, 9) - 4); });
    p.Rect(x0 - 5, y1 + 7, x1 + 5, y1 + 11,
           [&](Rgb c, int, int y) { return Shade(c, 150 + (y - y1 - 7) * 25); });
}

// Render: smooth, faintly mottled, a string course along each floor's foot and
// grime washed down from the corners of the sill.
Picture FacadeRender()
{
    Picture p(256, 256, {226, 220, 206});
    Blotches(p, 64, 6, 61);
    p.Each([&](Rgb c, int x, int y) {
        if (y >= 249)
            return Add(c, y == 249 ? -30 : 10); // the string course, its shadow above it
        const int below = y - 189;              // grime from the sill's ends
        if (below > 0 && (std::abs(x - 66) < 4 || std::abs(x - 189) < 4))
            return Shade(c, 256 - std::max(0, 40 - below));
        return c;
    });
    Window(p, 72, 42, 184, 178, {238, 238, 234}, {214, 208, 196}, 62);
    Grain(p, 4, 63);
    return p;
}

// Brick: stretcher bond, the window under a soldier course, on a stone sill.
Picture FacadeBrick()
{
    Picture p(256, 256, {0, 0, 0});
    Bricks(p, 0, 0, 256, 256, 32, 8, 60, 71);
    p.Rect(64, 24, 192, 42, [&](Rgb, int x, int y) { // the lintel: bricks on end
        if (x % 8 == 0 || y == 41)
            return Rgb{168, 160, 150};
        return Add(Mix({140, 64, 46}, {166, 90, 60}, Random(x / 8, 0, 72, 200)), Random(x, y, 73, 15) - 7);
    });
    Window(p, 72, 42, 184, 178, {236, 236, 230}, {196, 192, 182}, 74);
    Grain(p, 3, 75);
    return p;
}

// Precast concrete panels, jointed at each floor and bay, a ribbon of window in
// dark metal, rain stains under its corners.
Picture FacadeConcrete()
{
    Picture p(256, 256, {194, 190, 182});
    Blotches(p, 32, 8, 81);
    p.Each([&](Rgb c, int x, int y) {
        if (Random(x, y, 82, 1000) < 6)
            c = Add(c, -40);
        if (x < 2 || y >= 253)
            return Rgb{120, 116, 110};
        if (y > 176 && (std::abs(x - 30) < 3 || std::abs(x - 226) < 3)) // rain from the corners
            return Shade(c, 256 - std::max(0, 60 - (y - 176)) / 2);
        return c;
    });
    const Rgb metal{82, 86, 92};
    p.Rect(28, 58, 228, 176, [&](Rgb, int x, int y) {
        if (x < 34 || x >= 222 || y < 64 || y >= 170 || (x - 28) % 50 < 4)
            return Add(metal, y < 66 ? 18 : 0);
        return Glass(x, y, 58, 176, 83);
    });
    p.Rect(24, 176, 232, 181, [&](Rgb c, int, int y) { return y == 176 ? Add(c, 20) : Shade(c, 180); });
    Grain(p, 5, 84);
    return p;
}

// A glass wall: panes between mullions a bay apart, a dark spandrel panel at each
// floor's foot, the ceiling's lights showing through near the top.
Picture FacadeGlass()
{
    const Rgb metal{66, 72, 80};
    Picture p(256, 256, metal);
    p.Each([&](Rgb, int x, int y) {
        const int fx = x % 128;
        if (fx < 4 || fx >= 124 || y >= 250 || (y >= 174 && y < 180))
            return Add(metal, fx < 2 || y == 174 ? 22 : 0);
        if (y >= 180) // the spandrel
            return Add({46, 54, 66}, Swing(Noise(x, y, 256, 256, 64, 64, 91), 6) + (y < 184 ? 10 : 0));
        Rgb c = Mix({150, 174, 196}, {70, 90, 114}, y * 256 / 174);
        c = Add(c, Swing(Fractal(x, y, 256, 256, 64, 3, 92), 22));
        if (y >= 10 && y < 16)
            c = Add(c, 26); // lights in the ceiling
        if ((2 * x + y) % 160 < 20)
            c = Add(c, 12);
        return c;
    });
    Grain(p, 2, 93);
    return p;
}

// A ground floor 4 m wide and 3.5 m high: stone pilasters, a display window on a
// dark stall riser, a glazed door, the shop's name board above.
Picture Shopfront()
{
    Picture p(256, 256, {204, 198, 186});
    Blotches(p, 32, 6, 101);
    const Rgb metal{48, 50, 56};
    p.Rect(0, 0, 256, 8, [&](Rgb c, int, int y) { return Add(c, y == 7 ? -40 : 16); }); // the cornice
    // The name board, and letters on it (blocks of a word read from afar).
    p.Rect(10, 14, 250, 58, [&](Rgb, int x, int y) {
        if (y < 17 || y >= 55 || x < 13 || x >= 247)
            return Rgb{30, 56, 44};
        return Add({44, 92, 70}, Random(x, y, 102, 9) - 4);
    });
    for (int x = 40, i = 0; x < 216; ++i) {
        const int width = 7 + Random(i, 0, 103, 7);
        if (Random(i, 1, 103, 6) > 0)
            p.Rect(x, 25, x + width, 47, [&](Rgb, int, int) { return Rgb{232, 222, 188}; });
        x += width + 3 + (Random(i, 2, 103, 5) == 0 ? 8 : 0);
    }
    p.Rect(16, 69, 176, 223, [&](Rgb, int x, int y) { // the display window
        if (x < 20 || x >= 172 || y < 73 || y >= 219)
            return Add(metal, y < 75 ? 26 : 0);
        Rgb c = Glass(x, y, 69, 223, 104);
        const int shelf = (y - 73) % 48;
        if (y > 110 && shelf < 3)
            c = Shade(c, 170);
        else if (y > 110 && shelf > 20 && Random(x / 9, y / 48, 105, 3) == 0) // goods on the shelf
            c = Mix(c, {180 - Random(x / 9, 0, 106, 120), 120, 60 + Random(x / 9, 1, 106, 120)}, 70);
        return c;
    });
    p.Rect(14, 223, 178, 256, [&](Rgb, int x, int y) {
        return Add({60, 62, 66}, (y == 223 ? 30 : 0) + Random(x, y, 107, 7) - 3);
    });
    p.Rect(189, 87, 246, 256, [&](Rgb, int x, int y) { // the door
        if (x < 194 || x >= 241 || y < 92 || y >= 230)
            return Add(metal, x < 196 ? 20 : 0);
        return Glass(x, y, 92, 230, 108);
    });
    p.Rect(232, 158, 236, 180, [&](Rgb, int, int) { return Rgb{200, 200, 196}; }); // its handle
    p.Rect(187, 85, 248, 87, [&](Rgb c, int, int) { return Shade(c, 150); });
    Grain(p, 3, 109);
    return p;
}

// Gravel over a tarred roof: pebbles of greys and buffs, bare tar in patches.
Picture Roof()
{
    Picture p(256, 256, {0, 0, 0});
    p.Each([&](Rgb, int x, int y) {
        const Cells v = Voronoi(x, y, 256, 256, 4, 111);
        const int tone = 96 + static_cast<int>(v.id % 70);
        Rgb c{tone + 6, tone + 2, tone - 6};
        c = Shade(c, 256 - static_cast<int>(v.nearest * 24));
        if (v.second - v.nearest < 0.5)
            c = Shade(c, 140);
        const int tar = Fractal(x, y, 256, 256, 64, 3, 112);
        if (tar > 44000)
            c = Mix(c, {40, 40, 42}, (tar - 44000) / 24);
        return c;
    });
    return p;
}

// Plain concrete: pale grey, mottled, with the odd pore.
Picture Concrete()
{
    Picture p(256, 256, {188, 186, 180});
    p.Each([&](Rgb c, int x, int y) {
        c = Add(c, Swing(Noise(x, y, 256, 256, 8, 8, 121), 6));
        return Random(x, y, 122, 1000) < 5 ? Add(c, -45) : c;
    });
    Blotches(p, 64, 10, 123);
    Grain(p, 5, 124);
    return p;
}

// Light grey paint, for a vehicle's colour to tint: faint mottling, fine
// scratches, a few chips.
Picture PaintedMetal()
{
    Picture p(128, 128, {240, 240, 238});
    Blotches(p, 32, 5, 131);
    Grain(p, 3, 132);
    for (int i = 0; i < 26; ++i) {
        int x = Random(i, 0, 133, 128), y = Random(i, 1, 133, 128);
        const int length = 8 + Random(i, 2, 133, 30), rise = Random(i, 3, 133, 5) - 2;
        for (int s = 0; s < length; ++s)
            p.At(x + s, y + s * rise / 8) = Add(p.At(x + s, y + s * rise / 8), 14);
    }
    p.Each([&](Rgb c, int x, int y) { return Random(x, y, 134, 1000) < 2 ? Add(c, -70) : c; });
    return p;
}

// Tread: rubber blocks in staggered rows between grooves.
Picture Tyre()
{
    Picture p(128, 128, {42, 42, 44});
    p.Each([&](Rgb c, int x, int y) {
        const int row = y / 32, shift = row % 2 ? 16 : 0;
        if (y % 32 < 4 || (x + shift) % 32 < 4)
            return Rgb{18, 18, 19};
        if (y % 32 == 4 || (x + shift) % 32 == 4)
            return Add(c, 12);
        return Add(c, Random(x, y, 141, 7) - 3);
    });
    return p;
}

// Bark: plates split by deep fissures running up the trunk, a little moss.
Picture Bark()
{
    Picture p(128, 128, {104, 82, 62});
    p.Each([&](Rgb c, int x, int y) {
        const int n = Noise(x, y, 128, 128, 4, 32, 151) + Swing(Noise(x, y, 128, 128, 4, 8, 152), 6000);
        const int ridge = std::abs(n - 32768);
        if (ridge < 4500)
            c = Mix(c, {40, 31, 25}, 220 - ridge / 25);
        else
            c = Add(c, std::min(24, ridge / 700) - 10);
        const int moss = Fractal(x, y, 128, 128, 32, 2, 153);
        if (moss > 48000)
            c = Mix(c, {84, 92, 56}, (moss - 48000) / 80);
        return Add(c, Random(x, y, 154, 13) - 6);
    });
    return p;
}

// Leaves in clusters: each leaf its own green, lighter at its middle, the gaps
// between them in shadow.
Picture Leaves()
{
    Picture p(128, 128, {0, 0, 0});
    p.Each([&](Rgb, int x, int y) {
        // The leaves' outlines wander: the cells are looked up a few pixels off.
        const int wx = x + Swing(Noise(x, y, 128, 128, 8, 8, 163), 3);
        const int wy = y + Swing(Noise(x, y, 128, 128, 8, 8, 164), 3);
        const Cells v = Voronoi((wx % 128 + 128) % 128, (wy % 128 + 128) % 128, 128, 128, 8, 161);
        Rgb c = Mix({50, 92, 36}, {110, 150, 60}, static_cast<int>(v.id % 256));
        c = Shade(c, 290 - static_cast<int>(v.nearest * 9));
        if (v.second - v.nearest < 0.7)
            c = Mix(c, {34, 58, 26}, 140);
        const int cluster = Fractal(x, y, 128, 128, 32, 3, 162); // clumps in the sun and in shade
        return Add(c, Swing(cluster, 30) + Random(x, y, 165, 9) - 4);
    });
    return p;
}

Picture Brick()
{
    Picture p(256, 128, {0, 0, 0});
    Bricks(p, 0, 0, 256, 128, 32, 8, 40, 171);
    Grain(p, 3, 172);
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : "assets/textures";
    std::filesystem::create_directories(folder);
    const struct
    {
        const char* name;
        Picture (*draw)();
    } textures[] = {
        {"facade_brick", FacadeBrick},
        {"facade_render", FacadeRender},
        {"facade_concrete", FacadeConcrete},
        {"facade_glass", FacadeGlass},
        {"shopfront", Shopfront},
        {"roof", Roof},
        {"pavement", Pavement},
        {"kerb", Kerb},
        {"asphalt",
         [] {
             return Asphalt({58, 59, 62}, 40, 1);
         }},
        {"damaged_asphalt", DamagedAsphalt},
        {"fresh_asphalt", FreshAsphalt},
        {"grass", Grass},
        {"brick", Brick},
        {"concrete", Concrete},
        {"painted_metal", PaintedMetal},
        {"tyre", Tyre},
        {"bark", Bark},
        {"leaves", Leaves},
    };
    for (const auto& t : textures)
        t.draw().Save(folder / (std::string(t.name) + ".png"));
    std::printf("textures written to %s\n", folder.c_str());
    return 0;
}
