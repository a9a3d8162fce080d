/*
 * Puts the three inherited mesh fields and the bone list under names on one binder.
 */
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/reflect/Binder.h"

void SkinnedMeshRenderer::Bind(Binder<SkinnedMeshRenderer>& b)
{
    b.Field("mesh", &MeshRenderer::mesh).Field("materials", &MeshRenderer::materials);
    b.Field("cast_shadows", &MeshRenderer::cast_shadows).Field("bones", &SkinnedMeshRenderer::bones);
}
