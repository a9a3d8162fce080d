#pragma once
#include "engine/core/Asset.h"
#include "engine/core/Color.h"

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

class Texture;

// How a surface looks: a colour, an optional texture, and the texture's offset
// (the road printing machine scrolls its road this way). Renderers share
// materials; a renderer that changes one gets its own copy first.
class Material final : public Asset
{
public:
    explicit Material(std::string name) : Asset(std::move(name)) {}

    Color color;
    std::shared_ptr<Texture> texture;
    glm::vec2 main_texture_offset{0};
    glm::vec2 main_texture_scale{1};
    // Metres of surface one repeat of the texture covers, across and up a face (along
    // x and z on a level one), whatever the object's scale; 0: the mesh's own
    // coordinates, times the tiling.
    glm::vec2 tile_metres{0};
    bool glow = false; // a lamp: its colour as it is, neither lit nor shaded

    // assets/materials/NAME.json: {"color": [r, g, b], "texture": "asphalt", "tiling": [4, 4],
    // "tile_metres": [3, 3], "glow": true}
    static std::shared_ptr<Material>
    Read(const std::string& name, const std::string& json_text, const std::string& shown_file,
         const std::function<std::shared_ptr<Texture>(const std::string&)>& texture);
};
