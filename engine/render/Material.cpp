/*
 * Turns a material's JSON text into a Material. Keys are handled one by one, so one that is left
 * out keeps the default from the class. A key or value that does not fit throws an EngineError
 * naming the file, so a half-read material is not returned. Textures are fetched through the
 * function the caller passes in, which leaves this code free of any store of its own.
 */
#include "engine/render/Material.h"

#include "engine/core/EngineError.h"
#include "engine/io/FieldJson.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <nlohmann/json.hpp>

std::shared_ptr<Material>
Material::Read(const std::string& name, const std::string& text, const std::string& shown,
               const std::function<std::shared_ptr<Texture>(const std::string&)>& texture)
{
    using nlohmann::json;
    const json j = ParseAssetJson(text, shown);
    if (!j.is_object())
        throw EngineError(shown + ": expects {\"color\": [r, g, b], \"texture\": ..., \"tiling\": [x, y]}");
    auto material = std::make_shared<Material>(name);
    for (const auto& item : j.items()) {
        const std::string& key = item.key(); // names the lambda below can capture
        const json& value = item.value();
        // Has to run before the value's elements are read below, as it is what proves they exist
        // and are numbers. Both limits are inclusive.
        auto numbers = [&](size_t low, size_t high) {
            if (!value.is_array() || value.size() < low || value.size() > high ||
                !std::all_of(value.begin(), value.end(), [](const json& n) { return n.is_number(); }))
                throw EngineError(shown + ": " + key + " expects " + std::to_string(low) + " to " +
                                  std::to_string(high) + " numbers");
        };
        if (key == "color") {
            numbers(3, 4);
            // Three numbers give an opaque colour: [1, 0, 0] is read as (1, 0, 0, 1).
            material->color = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                               value.size() == 4 ? value[3].get<float>() : 1.0f};
        } else if (key == "texture") {
            if (!value.is_string())
                throw EngineError(shown + ": texture expects a texture's name");
            material->texture = texture(value.get<std::string>());
        } else if (key == "tiling") {
            numbers(2, 2);
            material->main_texture_scale = {value[0].get<float>(), value[1].get<float>()};
        } else if (key == "tile_metres") {
            numbers(2, 2);
            material->tile_metres = {value[0].get<float>(), value[1].get<float>()};
            // The default of 0 cannot be written in the file; leaving the key out is the way to
            // keep the mesh's own coordinates.
            if (material->tile_metres.x <= 0 || material->tile_metres.y <= 0)
                throw EngineError(shown + ": tile_metres expects two lengths above 0");
        } else if (key == "glow") {
            if (!value.is_boolean())
                throw EngineError(shown + ": glow expects true or false");
            material->glow = value.get<bool>();
        } else if (key != "note") {
            // Refusing unknown keys makes a misspelt one such as "colour" show up instead of being
            // ignored. A "note" may hold any value and is dropped.
            throw EngineError(shown + ": unknown key \"" + key + "\"");
        }
    }
    return material;
}
