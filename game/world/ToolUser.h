#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

#include <memory>

// A cutting tool. Once a second it looks straight down, and an object tagged
// "Finish" that it finds there is cut in two along the plane through the tool
// across its right axis; the piece cut off gets a body of its own and falls
// free. Both pieces keep the tag, so a tool that moves leaves a cut a second.
class ToolUser final : public Component
{
public:
    static void Bind(Binder<ToolUser>& b);

    void UpdateMesh();

protected:
    void Start() override;

private:
    static constexpr float kPeriod = 1;

    // Scene data.
    std::shared_ptr<Material> capMaterial; // the faces the cut opens
};
