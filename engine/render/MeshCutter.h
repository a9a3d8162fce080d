#pragma once
#include "engine/render/Mesh.h"

#include <glm/vec3.hpp>
#include <memory>

class GameObject;
class Material;

// Cuts meshes, and the scene objects that show them, in two along a plane.
//
// Each triangle goes whole to the side it lies on; one the plane crosses is split
// at the crossing points, interpolating positions, normals and texture
// coordinates. A vertex within a hair of the plane counts as on it, so a plane
// through vertices makes no slivers, and a face lying in the plane goes to the
// piece it closes (the one its normal points away from). Each piece is then
// closed where it is open along the plane: its open edges are chained into loops
// and the loops (outer ones with the holes inside them) are filled by ear
// clipping, with faces pointing out of that piece. A closed mesh, convex or not,
// gives two closed pieces; an open one gives pieces capped where its loops close.
namespace MeshCutter {

struct Halves
{
    // Behind the plane (against its normal) and in front of it; both empty when
    // the plane leaves every triangle on one side, and nothing is cut.
    std::shared_ptr<Mesh> behind, in_front;
    explicit operator bool() const { return behind && in_front; }
};

// Cuts `mesh` by the plane through `point` with `normal` (the mesh's own space).
// The cap faces go into sub-mesh `cap_sub_mesh`, made if the mesh has fewer. A
// zero normal, or a mesh whose triangles reach past its vertices, cuts nothing.
Halves CutMesh(const Mesh& mesh, glm::vec3 point, glm::vec3 normal, size_t cap_sub_mesh);

struct Pieces
{
    GameObject* first = nullptr;  // the object cut, now behind the plane
    GameObject* second = nullptr; // new, in front of it; none when nothing was cut
};

// Cuts the mesh an object shows by a plane given in world space; the caps take
// `cap_material`. The object keeps the part behind the plane. The part in front
// becomes a new object beside it (same parent, placement, name, tag and layer)
// with a renderer like the first's, colliders of the kinds the object has, fitted
// to the new shapes, and, if the object moves under physics, a body of its own
// with the object's motion and its share of the mass. An object with no mesh, or
// a zero normal, is left alone with a warning naming it; a plane that misses the
// mesh leaves it alone and gives no second piece.
Pieces Cut(GameObject& victim, glm::vec3 anchor, glm::vec3 normal,
           const std::shared_ptr<Material>& cap_material);

// The volume a closed mesh encloses (negative if it is wound inside out).
float Volume(const Mesh& mesh);

} // namespace MeshCutter
