#include "game/world/TriangleExplosion.h"

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Binder.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <fmt/format.h>
#include <string>

namespace {

// A piece is flat; its box is given some thickness, or the ground would not hold it.
constexpr float kMinThickness = 0.05f;

// The pieces of one shattered object never collide with each other: hundreds of
// boxes in one spot would blow the physics step apart. They do meet the world.
int NextShatterGroup()
{
    static int last = 0;
    last = last % 1000000 + 1;
    return last;
}

// The object's own mesh first (a renderer that is not skinned), then a skinned one's.
const MeshRenderer* PlainRenderer(const GameObject& object)
{
    for (const MeshRenderer* r : object.GetComponents<MeshRenderer>())
        if (!dynamic_cast<const SkinnedMeshRenderer*>(r))
            return r;
    return nullptr;
}

void MakePiece(Scene& scene, size_t number, const Mesh& source, const uint32_t (&corners)[3],
               const std::shared_ptr<Material>& material, const Transform::WorldPlacement& at, int group)
{
    GameObject& piece = scene.CreateObject("Triangle " + std::to_string(number));
    piece.Transform().SetPosition(at.position);
    piece.Transform().SetRotation(at.rotation);
    auto mesh = std::make_shared<Mesh>(source.Name());
    for (uint32_t v : corners) {
        mesh->positions.push_back(source.positions[v]);
        if (source.normals.size() == source.positions.size())
            mesh->normals.push_back(source.normals[v]);
        if (source.uvs.size() == source.positions.size())
            mesh->uvs.push_back(source.uvs[v]);
    }
    mesh->sub_meshes = {{{0, 1, 2, 2, 1, 0}}}; // its front face and its back
    MeshRenderer& shown = piece.AddComponent<MeshRenderer>();
    shown.mesh = mesh;
    shown.materials = {material};
    BoxCollider& box = piece.AddComponent<BoxCollider>();
    box.Enclose(mesh->BoundsMin(), mesh->BoundsMax());
    box.size = glm::max(box.size, glm::vec3(kMinThickness));
    RigidBody& body = piece.AddComponent<RigidBody>();
    body.mass = TriangleExplosion::kPieceMass;
    body.no_collide_group = group;
}

} // namespace

void TriangleExplosion::Bind(Binder<TriangleExplosion>& b)
{
    b.Method("SplitMesh", &TriangleExplosion::SplitMesh);
}

void TriangleExplosion::CheckScene(const GameObject& object, SceneProblems& problems)
{
    const MeshRenderer* shown = PlainRenderer(object);
    if (!shown)
        shown = object.GetComponent<SkinnedMeshRenderer>();
    if (!shown || !shown->mesh) {
        problems.Add(fmt::format("{}: an object that shatters shows a mesh", object.Path()));
        return;
    }
    if (shown->materials.size() < shown->mesh->sub_meshes.size())
        problems.Add(fmt::format("{}: an object that shatters has a material for each of its mesh's {} parts",
                                 object.Path(), shown->mesh->sub_meshes.size()));
}

void TriangleExplosion::Start()
{
    StartRoutine("SplitMesh", true);
}

Routine TriangleExplosion::SplitMesh(bool destroy)
{
    GameObject& object = Owner(); // the routine ends with its object, so this stays good
    if (!(PlainRenderer(object) && object.GetComponent<SkinnedMeshRenderer>()))
        co_await NextFrame();
    for (Collider* c : object.GetComponents<Collider>())
        c->SetEnabled(false); // every one: a collider left on would hold the pieces up for a second
    const MeshRenderer* plain = PlainRenderer(object);
    const SkinnedMeshRenderer* skinned = object.GetComponent<SkinnedMeshRenderer>();
    const MeshRenderer* source = plain && plain->mesh ? plain : skinned;
    const auto mesh = source && source->mesh ? source->mesh : std::make_shared<Mesh>("Empty");
    const MeshRenderer* shown = plain ? plain : skinned;
    const std::vector<std::shared_ptr<Material>> materials = shown ? shown->materials : decltype(materials){};
    const Transform::WorldPlacement at = object.Transform().Placement();
    const int group = NextShatterGroup();
    for (size_t s = 0; s < mesh->sub_meshes.size(); ++s) {
        const std::vector<uint32_t>& t = mesh->sub_meshes[s].indices;
        // A scene fault (a material short) shows the last one, as the renderer would.
        const std::shared_ptr<Material> material =
            materials.empty() ? nullptr : materials[std::min(s, materials.size() - 1)];
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const uint32_t corners[3] = {t[i], t[i + 1], t[i + 2]};
            if (std::max({corners[0], corners[1], corners[2]}) >= mesh->positions.size())
                continue; // an index past the vertices is not a triangle
            MakePiece(object.Scene(), i / 3, *mesh, corners, material, at, group);
        }
    }
    for (MeshRenderer* r : object.GetComponents<MeshRenderer>())
        r->SetEnabled(false);
    co_await Seconds(kLinger);
    if (destroy)
        Destroy(object);
}
