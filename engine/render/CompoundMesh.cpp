/*
 * Builds one mesh out of primitive shapes listed in JSON. ReadCompoundMesh checks a part, makes
 * its primitive and placement matrix, and hands both to AddPart, which appends the transformed
 * vertices to shared arrays and the triangles to the sub-mesh of the part's slot. A value that
 * fails a check throws an EngineError naming the file, so a partly built mesh is not returned.
 * Gaps in the slot numbers can only be seen once the parts are all in, so that check comes last.
 */
#include "engine/render/CompoundMesh.h"

#include "engine/core/EngineError.h"
#include "engine/core/Transform.h"
#include "engine/io/FieldJson.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <nlohmann/json.hpp>

namespace {

// Enough slots for any body; a larger number is a mistake in the file.
constexpr int kMaxSlots = 16;
constexpr int kMaxSides = 64;

// A missing key gives `otherwise`; a key that is present must hold exactly three numbers, whole
// ones included. `where` starts the error text, so that it names the file and the part.
glm::vec3 Vector(const nlohmann::json& part, const char* key, glm::vec3 otherwise, const std::string& where)
{
    if (!part.contains(key))
        return otherwise;
    const nlohmann::json& v = part[key];
    if (!v.is_array() || v.size() != 3 ||
        !std::all_of(v.begin(), v.end(), [](const nlohmann::json& n) { return n.is_number(); }))
        throw EngineError(where + ": " + key + " expects three numbers");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Metres along the two axes across the face's main one.
glm::vec2 Projected(glm::vec3 p, glm::vec3 n)
{
    // The axis the normal leans along most is dropped, so the texture is stretched least. A normal
    // of (0, 0.8, 0.6) is greatest in y and gives (x, z); on a tie x goes before y and y before z.
    const glm::vec3 a = glm::abs(n);
    if (a.x >= a.y && a.x >= a.z)
        return {p.z, p.y};
    if (a.y >= a.z)
        return {p.x, p.z};
    return {p.x, p.y};
}

// `slot` must already exist in `mesh`, and `shape` needs a normal for each position.
void AddPart(Mesh& mesh, const Mesh& shape, const glm::mat4& place, size_t slot)
{
    // Under an uneven scale the plain matrix would tilt normals off their surface. The inverse
    // transpose keeps them square to it, and they are normalized again below because it changes
    // their length.
    const glm::mat3 normal_from_part = glm::inverseTranspose(glm::mat3(place));
    // The shape's indices count from 0, so they are shifted past the vertices already there: after
    // one Box of 24 vertices, the next part's vertex 0 becomes 24.
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    for (size_t i = 0; i < shape.positions.size(); ++i) {
        const glm::vec3 p(place * glm::vec4(shape.positions[i], 1));
        const glm::vec3 n = glm::normalize(normal_from_part * shape.normals[i]);
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.uvs.push_back(Projected(p, n));
    }
    // A mirroring scale turns the winding over: wind it back.
    const bool mirrored = glm::determinant(glm::mat3(place)) < 0;
    std::vector<uint32_t>& tris = mesh.sub_meshes[slot].indices;
    // Mesh::Primitive puts its triangles in a single sub-mesh, so the first one holds the whole
    // shape.
    const std::vector<uint32_t>& from = shape.sub_meshes.front().indices;
    for (size_t i = 0; i + 2 < from.size(); i += 3) {
        tris.push_back(base + from[i]);
        // A scale of (-1, 1, 1) has determinant -1, and triangle 0, 1, 2 then goes in as 0, 2, 1.
        tris.push_back(base + from[mirrored ? i + 2 : i + 1]);
        tris.push_back(base + from[mirrored ? i + 1 : i + 2]);
    }
}

} // namespace

std::shared_ptr<Mesh> ReadCompoundMesh(const std::string& name, const std::string& text,
                                       const std::string& shown)
{
    using nlohmann::json;
    const json j = ParseAssetJson(text, shown);
    if (!j.is_object() || !j.contains("parts") || !j["parts"].is_array() || j["parts"].empty())
        throw EngineError(shown +
                          ": expects {\"parts\": [{\"shape\": \"Box\", \"position\": [x, y, z], ...}]}");
    auto mesh = std::make_shared<Mesh>(name);
    std::vector<std::shared_ptr<Mesh>> shapes;
    for (size_t k = 0; k < j["parts"].size(); ++k) {
        const json& part = j["parts"][k];
        const std::string where = shown + ": part " + std::to_string(k);
        if (!part.is_object())
            throw EngineError(where + " expects an object");
        const std::string shape_name = part.value("shape", std::string());
        int sides = 0;
        if (part.contains("sides")) {
            if (!part["sides"].is_number_integer() || part["sides"].get<int>() < 3 ||
                part["sides"].get<int>() > kMaxSides)
                throw EngineError(where + ": sides expects a whole number, 3 to " +
                                  std::to_string(kMaxSides));
            sides = part["sides"].get<int>();
        }
        // `sides` left at 0 lets Primitive choose its own number. Plane is refused here although
        // Primitive knows it; another unknown name comes back as null and meets the same error.
        std::shared_ptr<Mesh> shape = shape_name == "Plane" ? nullptr : Mesh::Primitive(shape_name, sides);
        if (!shape)
            throw EngineError(where + ": no shape \"" + shape_name + "\" (Box, Quad, Cylinder or Sphere)");
        if (!part.contains("slot") || !part["slot"].is_number_integer() || part["slot"].get<int>() < 0 ||
            part["slot"].get<int>() >= kMaxSlots)
            throw EngineError(where + ": slot expects a material index, 0 to " +
                              std::to_string(kMaxSlots - 1));
        const auto slot = static_cast<size_t>(part["slot"].get<int>());
        // The product applies from the right: scale, turn, move. A Box scaled by (2, 1, 1) and
        // placed at x = 3 spans x from 2 to 4.
        const glm::mat4 place =
            glm::translate(glm::mat4(1), Vector(part, "position", glm::vec3(0), where)) *
            glm::mat4_cast(Transform::FromEuler(Vector(part, "rotation", glm::vec3(0), where))) *
            glm::scale(glm::mat4(1), Vector(part, "scale", glm::vec3(1), where));
        // Parts may name slots in any order, so a first part with slot 2 makes slots 0 and 1 as
        // well, empty until a later part fills them.
        if (mesh->sub_meshes.size() <= slot)
            mesh->sub_meshes.resize(slot + 1);
        AddPart(*mesh, *shape, place, slot);
    }
    // An empty slot would shift nothing but draw nothing either, so it is refused: parts using
    // only slots 0 and 2 fail here for slot 1.
    for (size_t s = 0; s < mesh->sub_meshes.size(); ++s)
        if (mesh->sub_meshes[s].indices.empty())
            throw EngineError(shown + ": no part uses slot " + std::to_string(s) +
                              " (slots count up from 0)");
    return mesh;
}
