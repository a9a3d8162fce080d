/*
 * Steers the camera rig around the vehicle in play and takes the camera away from it while gliding
 * to a task view. Start and ChangePlayer pick the vehicle's viewpoint holder, from which
 * SetCamera, ChangeView and TaskView resolve their targets. TaskView switches the rig off,
 * UpdateView moves the camera object step by step, and FixedView switches the rig back on at the
 * same viewpoint. Update separately feeds the rig the points of bay and vehicle to look down on.
 */
#include "game/world/CameraControl.h"

#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Binder.h"
#include "engine/render/CameraRig.h"
#include "game/Names.h"
#include "game/SceneChecks.h"
#include "game/ads/AdvertisingSystem.h"
#include "game/state/DataStorage.h"
#include "game/world/ParkingBay.h"
#include "game/world/VehicleKind.h"
#include "game/world/VehicleManager.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

void CameraControl::Bind(Binder<CameraControl>& b)
{
    b.Field("camera_view", &CameraControl::camera_view).Field("camera", &CameraControl::camera);
    b.State("index", &CameraControl::index)
        .State("height", &CameraControl::height)
        .State("distance", &CameraControl::distance);
    b.Method("SetHeightDistance", &CameraControl::SetHeightDistance)
        .Method("SetCamera", &CameraControl::SetCamera)
        .Method("ChangePlayer", &CameraControl::ChangePlayer)
        .Method("TaskView", &CameraControl::TaskView)
        .Method("ChangeView", &CameraControl::ChangeView)
        .Method("ResetCamera", &CameraControl::ResetCamera)
        .Method("UpdateView", &CameraControl::UpdateView);
}

void CameraControl::CheckScene(const CameraControl& self, SceneProblems& problems)
{
    SceneFields f(self, problems);
    f.Object("camera_view");
    f.Object("camera");
}

namespace {

GameObject* CameraViewOf(GameObject* vehicle)
{
    return vehicle ? vehicle->FindChild("CameraView") : nullptr;
}

// The parking bay shown nearest `at`: a shown goal with a painted bay.
const GameObject* ShownBay(const std::vector<GameObject*>& goals, glm::vec3 at)
{
    const GameObject* nearest = nullptr;
    for (const GameObject* goal : goals)
        if (goal->GetComponent<ParkingBay>() &&
            (!nearest || glm::distance(goal->Transform().Position(), at) <
                             glm::distance(nearest->Transform().Position(), at)))
            nearest = goal;
    return nearest;
}

void AddCorners(const BoxCollider& box, std::vector<glm::vec3>& corners)
{
    // The corners lie half a size from the centre in local space, so size (2, 2, 4) around (0, 1,
    // 0) spans x -1 to 1, y 0 to 2 and z -2 to 2 before the matrix turns and moves them.
    const glm::mat4& world = box.Owner().Transform().LocalToWorld();
    for (const float x : {-0.5f, 0.5f})
        for (const float y : {-0.5f, 0.5f})
            for (const float z : {-0.5f, 0.5f})
                corners.emplace_back(world * glm::vec4(box.center + box.size * glm::vec3(x, y, z), 1));
}

float HorizontalDistance(glm::vec3 a, glm::vec3 b)
{
    // Height is left out, so a bay origin above or below the vehicle's does not count as distance.
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

} // namespace

GameObject* CameraControl::Viewpoint(int child) const
{
    GameObject* views = player_view_angle.Get();
    return views ? views->ChildOrNull(child) : nullptr;
}

void CameraControl::Start()
{
    // The order matters: SetCamera reads the viewpoint holder and the height and distance set
    // before it.
    const VehicleManager* vehicles = VehicleManager::Of(*this);
    player_view_angle = CameraViewOf(vehicles ? vehicles->InPlay() : nullptr);
    SetHeightDistance();
    SetCamera();
}

void CameraControl::Update()
{
    CameraRig* rig = camera_view.Get();
    const GameObject* views = player_view_angle.Get();
    // The vehicle is taken as the holder's parent, so it changes along with player_view_angle in
    // ChangePlayer.
    const GameObject* vehicle = views ? views->Parent() : nullptr;
    if (!rig || !vehicle)
        return;
    const glm::vec3 at = vehicle->Transform().Position();
    const GameObject* bay = ShownBay(FindAllWithTag(kTagGoal), at);
    if (!bay)
        return;
    // The bay as its triggers hold it: where the vehicle has to stand.
    overlooked.clear();
    for (size_t i = 0; i < bay->ChildCount(); ++i)
        if (const BoxCollider* trigger = bay->Child(i).GetComponent<BoxCollider>();
            trigger && trigger->is_trigger)
            AddCorners(*trigger, overlooked);
    // The vehicle's own position goes in even if it has no tagged body part with a box.
    overlooked.push_back(at);
    for (size_t i = 0; i < vehicle->ChildCount(); ++i)
        if (const GameObject& part = vehicle->Child(i); part.Tag() == kTagPlayerBody)
            if (const BoxCollider* body = part.GetComponent<BoxCollider>())
                AddCorners(*body, overlooked);
    // The weight falls smoothly with this gap: 1 up to 9 m, 0.5 at 16.5 m, 0 from 24 m on.
    const float gap = HorizontalDistance(at, bay->Transform().Position());
    // Facing the bay's way in, so the bay stays square on the screen as the vehicle turns in it.
    rig->Overlook(overlooked, 1 - glm::smoothstep(kParkingNear, kParkingFar, gap),
                  bay->Transform().Forward());
}

void CameraControl::SetHeightDistance()
{
    // Without a kind the former height and distance stay.
    if (const VehicleKind* kind = VehicleManager::KindInPlay(*this)) {
        height = kind->camera_height;
        distance = kind->camera_distance;
    }
}

void CameraControl::SetCamera()
{
    CameraRig* rig = camera_view.Get();
    if (!rig)
        return;
    rig->RequestMode(CameraRig::kSmoothFollow);
    rig->height = height;
    rig->distance = distance;
    rig->target = Viewpoint(0);
}

void CameraControl::ChangeView()
{
    // With three viewpoints the index runs 0, 1, 2 and back to 0; without a holder it stays at 0.
    index += 1;
    const GameObject* views = player_view_angle.Get();
    if (!views || index >= static_cast<int>(views->ChildCount()))
        index = 0;
    if (index == 0) {
        SetCamera();
    } else if (CameraRig* rig = camera_view.Get()) {
        rig->RequestMode(CameraRig::kFixed);
        rig->target = Viewpoint(index);
    }
    AdvertisingSystem::ADShowNative();
}

void CameraControl::ResetCamera()
{
    // Stepping back first makes ChangeView land on the view already chosen and apply it again, as
    // 2 goes to 1 and back to 2. From 0 it passes through -1.
    index -= 1;
    ChangeView();
}

void CameraControl::TaskView(int value)
{
    // The rig is off during the glide so that it does not move the camera against UpdateView. The
    // index is left alone, so ResetCamera can return to the player's view.
    if (CameraRig* rig = camera_view.Get())
        rig->SetEnabled(false);
    target = Viewpoint(value);
    InvokeRepeating("UpdateView", 0, kGlidePeriod);
}

void CameraControl::UpdateView()
{
    GameObject* moved = camera.Get();
    GameObject* to = target.Get();
    if (!moved || !to) { // nothing to glide, or to glide to: hand back at once
        CancelInvoke("UpdateView");
        FixedView();
        return;
    }
    Transform& t = moved->Transform();
    const glm::vec3 goal = to->Transform().Position();
    // Each step covers 1% of what is left, so the glide slows toward its end. From 10 m off a
    // still viewpoint it takes about 757 steps, some 7.6 s, to come within 0.005.
    t.SetPosition(t.Position() + (goal - t.Position()) * kGlide);
    // A lerp between two rotations is shorter than unit length, hence the normalize.
    t.SetRotation(glm::normalize(glm::lerp(t.Rotation(), to->Transform().Rotation(), kGlide)));
    const glm::dvec3 gap = glm::dvec3(t.Position()) - glm::dvec3(goal);
    // Position alone decides arrival; the rig takes over whatever turn is left.
    if (glm::length(gap) < kArrived) {
        CancelInvoke("UpdateView");
        FixedView();
    }
}

void CameraControl::FixedView()
{
    CameraRig* rig = camera_view.Get();
    if (!rig)
        return;
    rig->SetEnabled(true);
    rig->RequestMode(CameraRig::kFixed);
    rig->target = target;
}

void CameraControl::ChangePlayer()
{
    const VehicleManager* vehicles = VehicleManager::Of(*this);
    const int machine = vehicles ? vehicles->MachineId() : -1;
    if (machine < 0)
        return;
    // The new holder has to be in place before TaskView looks up viewpoint 1 in it. Setting the
    // index to 1 lets the next ChangeView go on from there, and the new height and distance reach
    // the rig at the next SetCamera.
    player_view_angle = CameraViewOf(vehicles->Vehicle(machine));
    TaskView(1);
    index = 1;
    DataStorage::current_vehicle = machine;
    SetHeightDistance();
}
