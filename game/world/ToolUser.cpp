/*
 * The tool starts its run either at once or when the player's vehicle comes into view, and from
 * then on a repeating call to UpdateMesh does the cutting. Each call casts one ray, cuts what it
 * hits if the tag fits, and tags the pieces so that later calls can cut them again. The animation
 * serves as the clock for the whole run: when it stops playing, the repetition and the dust stop
 * with it.
 */
#include "game/world/ToolUser.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Binder.h"
#include "engine/render/MeshCutter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/Names.h"

#include <glm/geometric.hpp>

void ToolUser::Bind(Binder<ToolUser>& b)
{
    b.Field("capMaterial", &ToolUser::capMaterial).Field("sight_distance", &ToolUser::sight_distance);
    b.Field("dust", &ToolUser::dust);
    b.State("started", &ToolUser::started);
    b.Method("UpdateMesh", &ToolUser::UpdateMesh);
}

void ToolUser::Start()
{
    // Both lookups come before StartRun, which needs the animation, and before the first Update,
    // which needs the player.
    run = GetComponent<Animation>();
    player = FindWithTag(kTagPlayer);
    if (sight_distance <= 0)
        StartRun();
}

void ToolUser::Update()
{
    if (!started && InSight())
        StartRun();
}

bool ToolUser::InSight() const
{
    const GameObject* watcher = player.Get();
    if (!watcher)
        return false;
    const glm::vec3 from = Owner().Transform().Position();
    const glm::vec3 to = watcher->Transform().Position() - from;
    const float distance = glm::length(to);
    if (distance > sight_distance)
        return false;
    // Near is not enough: a building between them hides the work.
    const auto hit = Physics::Raycast(from, to / distance, distance + 1);
    return hit && hit->collider && hit->collider->Owner().IsChildOf(*watcher);
}

void ToolUser::StartRun()
{
    // Set first, so Update does not start a second run and a second repetition.
    started = true;
    // The animation has to be playing before UpdateMesh is scheduled, because a call that finds it
    // stopped takes the run as over and cancels itself.
    if (Animation* a = run.Get())
        a->Play();
    if (ParticleSystem* blown = dust.Get())
        blown->Play();
    InvokeRepeating("UpdateMesh", 0, kPeriod);
}

void ToolUser::UpdateMesh()
{
    // A tool without an animation never passes this test and goes on cutting for as long as it is
    // there.
    if (const Animation* a = run.Get(); a && !a->IsPlaying()) {
        CancelInvoke("UpdateMesh"); // its run is over
        if (ParticleSystem* blown = dust.Get())
            blown->Stop();
        return;
    }
    const Transform& tool = Owner().Transform();
    // The ray follows the tool's own down axis, so a tilted tool looks to the side of the point
    // beneath it.
    const auto hit = Physics::Raycast(tool.Position(), -tool.Up());
    if (!hit || !hit->collider)
        return;
    GameObject& victim = hit->collider->Owner();
    const std::string& tag = victim.Tag();
    Log::Debug(victim.Name() + " Outer   " + tag + "    " + tag);
    if (tag != kTagFinish)
        return;
    Log::Debug(victim.Name() + "    " + tag + "    " + tag);
    // The tool's right axis is the plane's normal, so the cut runs along its up and forward axes.
    const MeshCutter::Pieces pieces = MeshCutter::Cut(victim, tool.Position(), tool.Right(), capMaterial);
    if (ParticleSystem* blown = dust.Get())
        blown->Emit(kCutBurst);
    pieces.first->SetTag(kTagFinish);
    // A plane that missed the mesh made no second piece: nothing falls.
    if (GameObject* second = pieces.second) {
        second->SetTag(kTagFinish);
        // A piece that already has a body is left as it is, colliders included.
        if (!second->GetComponent<RigidBody>()) {
            second->AddComponent<RigidBody>();
            // The cutter gave it colliders like the first's; one that had none gets a box round its mesh.
            if (!second->GetComponent<Collider>()) {
                BoxCollider& box = second->AddComponent<BoxCollider>();
                if (const MeshRenderer* shown = second->GetComponent<MeshRenderer>(); shown && shown->mesh) {
                    box.Enclose(shown->mesh->BoundsMin(), shown->mesh->BoundsMax());
                }
            }
        }
    }
}
