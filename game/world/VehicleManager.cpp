/*
 * Awake turns the current level into a vehicle id, stores it in DataStorage, switches that vehicle
 * on and sets it in place, along with the printing machine where the level needs it. Other
 * components then ask through the static lookups, which read the stored id, so their answers hold
 * only after Awake has run. Ids are positions in the vehicles list, and a lookup that finds
 * nothing returns null rather than failing. CheckScene tests the lists against each other
 * beforehand, because Awake passes over gaps silently.
 */
#include "game/world/VehicleManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/VehicleController.h"
#include "engine/reflect/Binder.h"
#include "engine/render/Minimap.h"
#include "game/EntryAt.h"
#include "game/Names.h"
#include "game/SceneChecks.h"
#include "game/state/DataStorage.h"
#include "game/world/VehicleKind.h"

#include <string_view>

#include <fmt/format.h>

void VehicleManager::Bind(Binder<VehicleManager>& b)
{
    b.Field("vehicles", &VehicleManager::vehicles)
        .Field("vehicle_index", &VehicleManager::vehicle_index)
        .Field("printing_machine_positions", &VehicleManager::printing_machine_positions)
        .Field("map", &VehicleManager::map)
        .Field("SpawnPoints", &VehicleManager::SpawnPoints);
    b.State("r", &VehicleManager::r);
    b.Method("SetSpawnPoints", &VehicleManager::SetSpawnPoints);
}

// Works in two passes: first each vehicle by itself, counting those that print road, then each
// level's entry against the vehicles and the machine's places. The second pass needs the count
// from the first.
void VehicleManager::CheckScene(const VehicleManager& self, SceneProblems& problems)
{
    SceneFields f(self, problems);
    const std::vector<GameObject*> vehicles = f.Objects("vehicles", 1);
    int machines = 0;
    for (GameObject* v : vehicles) {
        if (!v)
            continue;
        auto fail = [&](std::string_view what) { f.Fail("vehicles", fmt::format("{} {}", v->Path(), what)); };
        const VehicleKind* kind = v->GetComponent<VehicleKind>();
        if (!kind) {
            fail("has no VehicleKind: what it is to its level");
            continue;
        }
        VehicleKind::CheckScene(*kind, problems);
        machines += kind->task_type == TaskType::ConstructRoad;
        // The machine can be switched on beside a driven vehicle, so it carries a tag of its own;
        // otherwise a search for the player's tag could find it instead.
        const char* tag = kind->driven ? kTagPlayer : kTagRoadPrintingMachine;
        if (v->Tag() != tag)
            fail(fmt::format("is tagged \"{}\", needs \"{}\"", v->Tag(), tag));
        // Awake switches vehicles on but none off, so one left on in the scene would appear in
        // every level.
        if (v->ActiveSelf())
            fail("is switched on in the scene; the level switches on its own vehicle");
        if (kind->driven && !v->GetComponent<VehicleController>())
            fail("has no VehicleController");
        const GameObject* views = v->FindChild("CameraView");
        if (!views || views->ChildCount() < 2)
            fail("needs a child \"CameraView\" with a follow point and at least one viewpoint");
        if (!v->FindChild(kAudio))
            fail("has no child \"Audio\" with its engine sound");
        if (!HasTaggedCollider(*v, kTagPlayerBody))
            fail("has no collider tagged \"PlayerBody\"");
        if (kind->task_type == TaskType::RepairRoad && (!PlaysClip(*v, "Open") || !PlaysClip(*v, "End")))
            fail("needs an animation with the task clips Open and End");
    }
    if (machines > 1)
        f.Fail("vehicles", "more than one vehicle prints road (task_type ConstructRoad)");
    const FieldList index = f.List("vehicle_index", DataStorage::LevelListSize());
    const FieldList places = f.List("printing_machine_positions", 0);
    // The position in the list is the level and the value is the vehicle id: with 0, 0, 1, level 2
    // is played with vehicle 1.
    for (size_t level = 0; level < index.size(); ++level) {
        const int* id = std::get_if<int>(&index[level].value);
        if (!id || *id < 0 || static_cast<size_t>(*id) >= vehicles.size()) {
            f.Fail("vehicle_index",
                   fmt::format("entry {} is not a vehicle id 0 to {}", level, vehicles.size() - 1));
            // The id is used as an index right below, so a bad one must not get that far.
            continue;
        }
        const GameObject* v = vehicles[static_cast<size_t>(*id)];
        const VehicleKind* kind = v ? v->GetComponent<VehicleKind>() : nullptr;
        // A place is asked for only at levels whose vehicle wants the machine, so the list of
        // places may be shorter than the list of levels.
        if (kind && kind->places_machine && (level >= places.size() || !SceneFields::ObjectOf(places[level])))
            f.Fail("printing_machine_positions",
                   fmt::format("level {} has no place for the printing machine", level));
        if (kind && kind->places_machine && machines == 0)
            f.Fail("vehicles",
                   fmt::format("level {}'s vehicle needs the printing machine, and none is listed", level));
    }
    f.Object("map");
    f.Children("SpawnPoints", f.Object("SpawnPoints"), kSpawnPointCount);
}

VehicleManager* VehicleManager::Of(const Component& from)
{
    // The manager is found by its object's name in the caller's scene, so renaming that object
    // breaks every lookup that starts here.
    GameObject* manager = from.Owner().Scene().Find(kVehicleManager);
    return manager ? manager->GetComponent<VehicleManager>() : nullptr;
}

// Null covers several cases: no manager, an id without a vehicle, or a vehicle without a kind.
// Callers choose their own default; VehicleControl carries on as if the vehicle were driven.
const VehicleKind* VehicleManager::KindInPlay(const Component& from)
{
    const VehicleManager* manager = Of(from);
    return manager ? manager->Kind(DataStorage::current_vehicle) : nullptr;
}

GameObject* VehicleManager::Vehicle(int id) const
{
    // Two checks are needed: the id may have no entry, and an entry's handle may be empty.
    const Handle<GameObject>* vehicle = EntryAt(vehicles, id);
    return vehicle ? vehicle->Get() : nullptr;
}

const VehicleKind* VehicleManager::Kind(int id) const
{
    const GameObject* vehicle = Vehicle(id);
    return vehicle ? vehicle->GetComponent<VehicleKind>() : nullptr;
}

GameObject* VehicleManager::InPlay() const
{
    return Vehicle(DataStorage::current_vehicle);
}

// The first vehicle that prints road is taken, which is why CheckScene objects to a second. The -1
// for none can be handed to Vehicle, which answers null.
int VehicleManager::MachineId() const
{
    for (size_t id = 0; id < vehicles.size(); ++id)
        if (const VehicleKind* kind = Kind(static_cast<int>(id));
            kind && kind->task_type == TaskType::ConstructRoad)
            return static_cast<int>(id);
    return -1;
}

void VehicleManager::Awake()
{
    const int level = DataStorage::current_level;
    // A level the scene has no entry for is played with the first vehicle.
    const int* id = EntryAt(vehicle_index, level);
    // Stored before anything else happens, since InPlay and KindInPlay read it, and SetSpawnPoints
    // below goes through InPlay.
    DataStorage::current_vehicle = id ? *id : 0;
    const int current = DataStorage::current_vehicle;
    const VehicleKind* kind = Kind(current);
    if (GameObject* vehicle = Vehicle(current))
        vehicle->SetActive(true);
    if (kind && kind->places_machine) {
        const Handle<GameObject>* place = EntryAt(printing_machine_positions, level);
        // At the machine's own level this is the vehicle just switched on, and doing so again
        // changes nothing; at the excavator's level it is a second object. Without a place it is
        // still switched on, but stays where the scene has it.
        GameObject* machine = Vehicle(MachineId());
        if (machine) {
            machine->SetActive(true);
            if (place && *place) {
                machine->Transform().SetPosition((*place)->Transform().Position());
                machine->Transform().SetRotation((*place)->Transform().Rotation());
            }
        }
    }
    // A vehicle not driven stands where the level puts it: no spawn point, nothing for the minimap.
    const bool driven = !kind || kind->driven;
    if (!driven) {
        if (GameObject* frame = Find("MiniMapCircle"))
            frame->SetActive(false);
    } else if (Minimap* minimap = map.Get()) {
        minimap->SetTarget(Vehicle(current));
    }
    // Kept apart from the branch above, so a driven vehicle is placed even in a scene without a
    // minimap.
    if (driven)
        SetSpawnPoints();
}

void VehicleManager::SetSpawnPoints()
{
    // The number picks a child of SpawnPoints, and each call draws anew, so calling this again by
    // its bound name can move the vehicle elsewhere.
    r = Random::Range(0, kSpawnPointCount);
    Log::Debug("Random {}", r);
    GameObject* point = SpawnPoints ? SpawnPoints->ChildOrNull(r) : nullptr;
    // Only the position is taken over; the vehicle keeps its own rotation. If the point is
    // missing, it stays where it stands.
    if (GameObject* vehicle = InPlay(); vehicle && point)
        vehicle->Transform().SetPosition(point->Transform().Position());
}
