#pragma once
#include "app/window/Gpu.h"
#include "engine/core/Handle.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

class Material;
class Mesh;
class MeshRenderer;

// The town's scenery merged into one mesh per material and stretch of town, so
// a frame is a few dozen draw calls instead of several hundred.
//
// Which renderers stand still cannot be known ahead: any component may move any
// object. So the renderer offers every frame each renderer that nothing of the
// engine moves (no rigid body, animation, walking or driving on it or above it)
// with its world matrix, and the merged meshes are kept while the offers are
// those they were built from, in the same order, with the same meshes, materials
// and matrices. Any difference builds them again (a level's layout shown, a work
// site repaired, a material swapped); a renderer whose matrix changed moves after
// all, and is left out from then on.
//
// Merged vertices are placed in the world, their normals turned as the lit
// shader turns them, a material measured in metres laid on them by box projection
// (gpu::BoxProjection) as the lit shader lays it, and a mirrored object's triangles (a negative scale) are
// wound back, so they are culled as the renderer culls the object drawn alone.
// A mesh is taken to keep its vertices once made, as the GPU cache takes it.
//
// Each merged vertex carries its material's colour and its plain colour (times
// its texture's average, for a draw that samples none), so batches of one
// square drawn untextured may go in one call: a square's batches lie one after
// another, the level ones last.
class Scenery
{
public:
    struct Placed
    {
        const MeshRenderer* renderer;
        glm::mat4 world;
    };
    struct Batch
    {
        const Material* material; // none: the default grey
        GLsizei first, count;     // indices
        glm::vec3 centre;         // a sphere round its vertices, for culling
        float radius;
        bool flat;  // lies level, a few centimetres high at most: it shades nothing
        float top;  // the highest of its vertices
        int square; // which square of the town: the same for a square's batches
    };

    Scenery() = default;
    ~Scenery();
    Scenery(const Scenery&) = delete;
    Scenery& operator=(const Scenery&) = delete;

    // Merges this frame's still renderers, taking them out of `still`; what is
    // left there moves, and is drawn alone. Needs a current GL context; `cache`
    // gives the textures' average colours.
    void Merge(std::vector<Placed>& still, gpu::Cache& cache);
    GLuint Vao() const { return vao; }
    const std::vector<Batch>& Batches() const { return batches; }

private:
    struct Piece // a renderer's sub-mesh
    {
        const MeshRenderer* renderer;
        const Mesh* mesh;
        size_t sub_mesh;
        const Material* material;
        glm::mat4 world;
        bool operator==(const Piece&) const = default;
    };

    bool Moves(const MeshRenderer* renderer) const;
    void Offer(const std::vector<Placed>& still);
    // The pieces' order in the merged buffers: by square, the level last, then by material.
    // The pieces' order in the merged buffers.
    static std::vector<size_t> Order(const std::vector<Piece>& pieces);
    void Build(gpu::Cache& cache);

    std::vector<Piece> offered, built;
    std::vector<std::shared_ptr<const void>> pinned; // the built pieces' meshes and materials
    std::vector<Handle<const MeshRenderer>> moving;
    std::vector<Batch> batches;
    GLuint vao = 0, vbo = 0, colour_vbo = 0, ebo = 0;
};
