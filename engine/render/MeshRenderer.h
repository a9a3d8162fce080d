#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

// Draws a mesh where its object is, one material a sub-mesh (the last material
// serves the sub-meshes beyond the list).
class MeshRenderer : public Component
{
public:
    static void Bind(Binder<MeshRenderer>& b);

    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool cast_shadows = true;

    // This renderer's own first material, copied from the shared one on first
    // use, so changing it changes no other object.
    Material& OwnMaterial();

private:
    bool owns_first = false;
};
