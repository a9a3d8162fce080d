#pragma once
#include "app/window/Gpu.h"

#include <glm/vec4.hpp>
#include <map>
#include <vector>

class Sprite;

// The UI's pictures packed into a few large textures, so a screen of buttons is
// a few draw calls and not one a picture.
//
// A picture is drawn as it was from a texture of its own: each is placed at a
// multiple of four texels with a border four wide holding what wrapping round
// would read there, so the filtered texels at its edges, and those of the two
// next smaller levels of the mipmaps (box filtered, as the picture's own are
// while its sides halve evenly; drawn at a quarter of its size or more, a
// picture reads no others), are what they were. Pictures go in as
// they are first drawn; a page's mipmaps are made again before a frame draws
// from it.
class SpriteAtlas
{
public:
    struct Place
    {
        GLuint texture = 0;       // none: the picture cannot be read
        glm::vec4 uv{0, 0, 1, 1}; // top left and bottom right
    };

    SpriteAtlas() = default;
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Needs a current GL context; keeps the place for the run.
    Place Find(const Sprite* sprite);
    // Makes the mipmaps of pages given pictures since the last call.
    void Update();

private:
    struct Page
    {
        GLuint texture = 0;
        int w = 0, h = 0;
        int x = 0, y = 0, shelf = 0; // where the next picture goes; the tallest on its shelf
        bool changed = false;
    };

    std::vector<Page> pages;
    std::map<const Sprite*, Place> places;
};
