#include "app/window/SpriteAtlas.h"

#include "engine/ui/Sprite.h"

#include <algorithm>
#include <stb_image.h> // the implementation is in Debian's libstb

namespace {
constexpr int kPage = 512; // texels on a side
// Pictures start at multiples of this and have a border as wide: the two next
// smaller levels then hold each of its texels within one picture.
constexpr int kBorder = 4;

GLuint NewPage(int w, int h)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Cleared, so what lies between pictures is the same every run; a band at
    // a time, to hold no page-sized copy.
    constexpr int kBand = 32;
    const std::vector<unsigned char> clear(static_cast<size_t>(w * kBand * 4));
    for (int y = 0; y < h; y += kBand)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, w, std::min(kBand, h - y), GL_RGBA, GL_UNSIGNED_BYTE,
                        clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}
} // namespace

SpriteAtlas::~SpriteAtlas()
{
    for (const Page& p : pages)
        glDeleteTextures(1, &p.texture);
}

SpriteAtlas::Place SpriteAtlas::Find(const Sprite* sprite)
{
    if (auto it = places.find(sprite); it != places.end())
        return it->second;
    Place& place = places[sprite];
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = sprite ? stbi_load(sprite->File().c_str(), &w, &h, &n, 4) : nullptr;
    if (!pixels)
        return place;
    // The picture with its border, in whole steps of kBorder.
    const int fw = (w + 3 * kBorder - 1) / kBorder * kBorder, fh = (h + 3 * kBorder - 1) / kBorder * kBorder;
    std::vector<unsigned char> framed(static_cast<size_t>(fw * fh * 4));
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            const int sx = ((x - kBorder) % w + w) % w, sy = ((y - kBorder) % h + h) % h;
            std::copy_n(&pixels[(sy * w + sx) * 4], 4, &framed[static_cast<size_t>((y * fw + x) * 4)]);
        }
    stbi_image_free(pixels);
    Page* page = pages.empty() ? nullptr : &pages.back();
    if (page && page->x + fw > page->w) { // the next shelf
        page->y += page->shelf;
        page->x = page->shelf = 0;
    }
    if (!page || page->y + fh > page->h || fw > page->w) {
        // A picture larger than a page gets a page of its own size.
        const int pw = std::max(kPage, fw), ph = std::max(kPage, fh);
        pages.push_back({NewPage(pw, ph), pw, ph});
        page = &pages.back();
    }
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, page->x, page->y, fw, fh, GL_RGBA, GL_UNSIGNED_BYTE, framed.data());
    place.texture = page->texture;
    place.uv = glm::vec4(page->x + kBorder, page->y + kBorder, page->x + kBorder + w, page->y + kBorder + h) /
               glm::vec4(page->w, page->h, page->w, page->h);
    page->x += fw;
    page->shelf = std::max(page->shelf, fh);
    page->changed = true;
    return place;
}

void SpriteAtlas::Update()
{
    for (Page& p : pages)
        if (p.changed) {
            glBindTexture(GL_TEXTURE_2D, p.texture);
            glGenerateMipmap(GL_TEXTURE_2D);
            p.changed = false;
        }
}
