#pragma once
#include "engine/render/MeshRenderer.h"

#include <vector>

// A mesh bent by bones; drawn as its mesh at its object until the window skins it.
class SkinnedMeshRenderer final : public MeshRenderer
{
public:
    static void Bind(Binder<SkinnedMeshRenderer>& b);
    std::vector<Handle<GameObject>> bones;
};
