#pragma once
#include "engine/core/Asset.h"
#include "engine/core/Color.h"

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

class Sprite;

// How a surface looks: a colour, an optional texture, and the texture's offset
// (the road printing machine scrolls its road this way). Renderers share
// materials; a renderer that changes one gets its own copy first.
class Material final : public Asset
{
public:
    explicit Material(std::string name) : Asset(std::move(name)) {}

    Color color;
    std::shared_ptr<Sprite> texture;
    glm::vec2 main_texture_offset{0};
    glm::vec2 main_texture_scale{1};

    // assets/materials/NAME.json: {"color": [r, g, b], "texture": "asphalt", "tiling": [4, 4]}
    static std::shared_ptr<Material>
    Read(const std::string& name, const std::string& json_text, const std::string& shown_file,
         const std::function<std::shared_ptr<Sprite>(const std::string&)>& texture);
};
