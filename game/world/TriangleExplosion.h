#pragma once
#include "engine/core/GameObject.h"
#include "engine/io/SceneLoader.h"

// Shatters its object: every triangle of its mesh becomes a falling piece of
// its own, the object vanishes from view at once and, by default, is destroyed
// a second later. The pieces stay in the scene.
class TriangleExplosion final : public Component
{
public:
    static void Bind(Binder<TriangleExplosion>& b);
    // An object to be shattered must show a mesh with a material for each sub-mesh.
    static void CheckScene(const GameObject& object, SceneProblems& problems);

    static constexpr float kPieceMass = 500;
    static constexpr float kLinger = 1; // s from the split to the object's end

    Routine SplitMesh(bool destroy);

protected:
    void Start() override;
};
