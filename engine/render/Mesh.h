#pragma once
#include "engine/core/Asset.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

// Triangles with positions, normals and first texture coordinates, split into
// sub-meshes that each take one material of the renderer. Built-in primitives
// are made here; imported meshes come with their own loader.
class Mesh final : public Asset
{
public:
    struct SubMesh
    {
        std::vector<uint32_t> indices; // three a triangle
    };

    explicit Mesh(std::string name) : Asset(std::move(name)) {}

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<SubMesh> sub_meshes;

    size_t TriangleCount() const;
    // The smallest box holding every position.
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;

    // Unit primitives centred on the origin, y up: "Box" (1 m cube), "Plane" (10 m
    // square, facing up), "Quad" (1 m square, facing -z), "Cylinder" (1 m across,
    // 2 m high), "Sphere" (1 m across). `sides` (3 or more) sets how many faces a
    // cylinder or sphere has round it, for shapes small enough to need fewer.
    static std::shared_ptr<Mesh> Primitive(const std::string& name, int sides = 0);
};
