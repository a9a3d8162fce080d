#include "app/window/RendererFont.h"

#include "engine/ui/UiRect.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

constexpr int kAtlas = 1024;
constexpr float kBakedPixels = 48;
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
    std::vector<unsigned char> bitmap(kAtlas * kAtlas / 2);
    if (ttf.empty() || stbtt_BakeFontBitmap(ttf.data(), 0, kBakedPixels, bitmap.data(), kAtlas, kAtlas / 2,
                                            32, 96, glyphs) <= 0)
        return;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlas, kAtlas / 2, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    loaded = true;
}

Renderer::Font::~Font()
{
    if (texture)
        glDeleteTextures(1, &texture);
}

float Renderer::Font::Advance(char c) const
{
    const int i = static_cast<unsigned char>(c) - 32;
    return i >= 0 && i < 96 ? glyphs[i].xadvance : glyphs['?' - 32].xadvance;
}

void Renderer::Label(const Rect& rect, const std::string& text, float pixels, int alignment, bool wrap,
                     const Color& color)
{
    if (!font->loaded)
        return;
    const float k = pixels / kBakedPixels;
    // Lines: split on newlines, and on blanks where a line would overflow.
    std::vector<std::string> lines;
    std::string line, word;
    auto width = [&](const std::string& s) {
        float w = 0;
        for (char ch : s)
            w += font->Advance(ch) * k;
        return w;
    };
    auto push_word = [&] {
        const std::string tried = line.empty() ? word : line + " " + word;
        if (wrap && !line.empty() && width(tried) > rect.size.x) {
            lines.push_back(line);
            line = word;
        } else {
            line = tried;
        }
        word.clear();
    };
    for (char ch : text) {
        if (ch == '\n') {
            push_word();
            lines.push_back(line);
            line.clear();
        } else if (ch == ' ') {
            push_word();
        } else {
            word += ch;
        }
    }
    push_word();
    lines.push_back(line);

    const float line_height = pixels * 1.2f;
    const int column = alignment % 3, row = alignment / 3;
    float y = rect.min.y + (row == 0   ? 0
                            : row == 1 ? (rect.size.y - line_height * lines.size()) / 2
                                       : rect.size.y - line_height * lines.size());
    for (const std::string& l : lines) {
        float x = rect.min.x + (column == 0   ? 0
                                : column == 1 ? (rect.size.x - width(l)) / 2
                                              : rect.size.x - width(l));
        const float baseline = y + pixels * 0.95f;
        for (char ch : l) {
            const int i = static_cast<unsigned char>(ch) - 32;
            const stbtt_bakedchar& g = font->glyphs[i >= 0 && i < 96 ? i : '?' - 32];
            const Rect glyph{{x + g.xoff * k, baseline + g.yoff * k}, {(g.x1 - g.x0) * k, (g.y1 - g.y0) * k}};
            Quad(glyph, 0, font->texture, true, color,
                 {g.x0 / float(kAtlas), g.y0 / float(kAtlas / 2), g.x1 / float(kAtlas),
                  g.y1 / float(kAtlas / 2)});
            x += g.xadvance * k;
        }
        y += line_height;
    }
}
