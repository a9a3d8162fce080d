#include "app/window/RendererFont.h"

#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <glm/trigonometric.hpp>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

constexpr int kAtlas = 1024;
constexpr float kBakedPixels = 48;
constexpr int kSolid = 4; // texels on a side of the full block
// No fontconfig here: the one font the game uses is at its package's known path.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontPackage = "fonts-dejavu-core";

} // namespace

Renderer::Font::Font()
{
    std::ifstream in(kFontFile, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("cannot read the font ") + kFontFile +
                                 ": install the Debian package " + kFontPackage);
    const std::vector<unsigned char> ttf{std::istreambuf_iterator<char>(in), {}};
    // The glyphs keep clear of the last rows, where the solid block is.
    std::vector<unsigned char> bitmap(kAtlas * kAtlas / 2);
    if (ttf.empty() || stbtt_BakeFontBitmap(ttf.data(), 0, kBakedPixels, bitmap.data(), kAtlas,
                                            kAtlas / 2 - kSolid, 32, 96, glyphs) <= 0)
        return;
    for (int y = kAtlas / 2 - kSolid; y < kAtlas / 2; ++y)
        std::fill_n(&bitmap[static_cast<size_t>(y * kAtlas)], kSolid, 255);
    // The middle of the block: filtering reads only full texels there.
    const glm::vec2 middle(kSolid / 2.0f / kAtlas, 1 - kSolid / 2.0f / (kAtlas / 2));
    solid = {middle, middle};
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlas, kAtlas / 2, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Read as white with the coverage for alpha, a glyph is drawn as any sprite
    // is, in the same batch.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    loaded = true;
}

Renderer::Font::~Font()
{
    if (texture)
        glDeleteTextures(1, &texture);
}

void Renderer::Fill(const Rect& rect, float degrees, const Color& color)
{
    if (font->loaded)
        Quad(rect, degrees, font->texture, color, font->solid);
    else
        Quad(rect, degrees, cache.White(), color);
}

float Renderer::Font::Advance(char c) const
{
    const int i = static_cast<unsigned char>(c) - 32;
    return i >= 0 && i < 96 ? glyphs[i].xadvance : glyphs['?' - 32].xadvance;
}

float Renderer::Font::Width(const std::string& text, float pixels) const
{
    float w = 0;
    for (const char c : text)
        w += Advance(c);
    return w * pixels / kBakedPixels;
}

void Renderer::Label(const Rect& rect, const std::string& text, float pixels, int alignment, bool wrap,
                     const Color& color, float degrees)
{
    if (!font->loaded)
        return;
    const float k = pixels / kBakedPixels;
    auto width = [&](size_t from, size_t to) {
        float w = 0;
        for (size_t i = from; i < to; ++i)
            w += font->Advance(text[i]) * k;
        return w;
    };
    // Lines: split on newlines, and on blanks where a line would overflow; blanks
    // that open a line are dropped. A line is a stretch [from, to) of the text,
    // handed to `line` in order.
    auto each_line = [&](auto&& line) {
        size_t from = 0, to = 0, word = 0; // line and word starts; from == to: an empty line
        auto push_word = [&](size_t end) {
            if (from == to) {
                from = word;
                to = end;
            } else if (wrap && width(from, end) > rect.size.x) {
                line(from, to);
                from = word;
                to = end;
            } else {
                to = end;
            }
        };
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n' || text[i] == ' ') {
                push_word(i);
                word = i + 1;
            }
            if (text[i] == '\n') {
                line(from, to);
                from = to = word;
            }
        }
        push_word(text.size());
        line(from, to);
    };
    int count = 0;
    each_line([&](size_t, size_t) { ++count; });

    // Turned, each glyph turns about its own middle and that middle about the rect's.
    const glm::vec2 middle = rect.Centre();
    const float turn = glm::radians(degrees), cs = std::cos(turn), sn = std::sin(turn);
    auto turned = [&](glm::vec2 p) {
        const glm::vec2 d = p - middle;
        return middle + glm::vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs); // screen y down: clockwise
    };
    const float line_height = pixels * 1.2f;
    const int column = alignment % 3, row = alignment / 3;
    float y = rect.min.y + (row == 0   ? 0
                            : row == 1 ? (rect.size.y - line_height * count) / 2
                                       : rect.size.y - line_height * count);
    each_line([&](size_t from, size_t to) {
        float x = rect.min.x + (column == 0   ? 0
                                : column == 1 ? (rect.size.x - width(from, to)) / 2
                                              : rect.size.x - width(from, to));
        const float baseline = y + pixels * 0.95f;
        for (size_t c = from; c < to; ++c) {
            const int i = static_cast<unsigned char>(text[c]) - 32;
            const stbtt_bakedchar& g = font->glyphs[i >= 0 && i < 96 ? i : '?' - 32];
            const glm::vec2 glyph_size{(g.x1 - g.x0) * k, (g.y1 - g.y0) * k};
            const glm::vec2 glyph_centre =
                turned(glm::vec2(x + g.xoff * k, baseline + g.yoff * k) + glyph_size * 0.5f);
            const Rect glyph{glyph_centre - glyph_size * 0.5f, glyph_size};
            Quad(glyph, degrees, font->texture, color,
                 {g.x0 / float(kAtlas), g.y0 / float(kAtlas / 2), g.x1 / float(kAtlas),
                  g.y1 / float(kAtlas / 2)});
            x += g.xadvance * k;
        }
        y += line_height;
    });
}
