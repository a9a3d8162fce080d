/*
 * Exposes a renderer's mesh, materials and shadow flag by name, and gives it a first material of
 * its own the first time one is asked for.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/reflect/Binder.h"

#include <algorithm>

void MeshRenderer::Bind(Binder<MeshRenderer>& b)
{
    b.Field("mesh", &MeshRenderer::mesh).Field("materials", &MeshRenderer::materials);
    b.Field("cast_shadows", &MeshRenderer::cast_shadows);
}

Material& MeshRenderer::OwnMaterial()
{
    if (materials.empty() || !materials.front()) {
        // Grows an empty list to one slot and keeps any later entries.
        materials.resize(std::max<size_t>(materials.size(), 1));
        materials.front() = std::make_shared<Material>(Owner().Name());
        owns_first = true;
    } else if (!owns_first) {
        materials.front() = std::make_shared<Material>(*materials.front());
        owns_first = true;
    }
    return *materials.front();
}
