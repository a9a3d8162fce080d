#include "game/world/VehicleManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/VehicleController.h"
#include "engine/reflect/Binder.h"
#include "engine/render/Minimap.h"
#include "game/EntryAt.h"
#include "game/Names.h"
#include "game/SceneChecks.h"
#include "game/state/DataStorage.h"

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

void VehicleManager::CheckScene(const VehicleManager& self, SceneProblems& problems)
{
    SceneFields f(self, problems);
    const std::vector<GameObject*> vehicles = f.Objects("vehicles", kVehicleCount);
    for (size_t id = 0; id < vehicles.size() && id < kVehicleCount; ++id) {
        GameObject* v = vehicles[id];
        if (!v)
            continue;
        const bool machine = id == kRoadPrintingMachine;
        auto fail = [&](std::string_view what) { f.Fail("vehicles", fmt::format("{} {}", v->Path(), what)); };
        if (v->Tag() != (machine ? kTagRoadPrintingMachine : kTagPlayer))
            fail(fmt::format("is tagged \"{}\", needs \"{}\"", v->Tag(),
                             machine ? kTagRoadPrintingMachine : kTagPlayer));
        if (v->ActiveSelf())
            fail("is switched on in the scene; the level switches on its own vehicle");
        if (!machine && !v->GetComponent<VehicleController>())
            fail("has no VehicleController");
        const GameObject* views = v->FindChild("CameraView");
        if (!views || views->ChildCount() < 2)
            fail("needs a child \"CameraView\" with a follow point and at least one viewpoint");
        if (!v->FindChild(kAudio))
            fail("has no child \"Audio\" with its engine sound");
        if (!HasTaggedCollider(*v, kTagPlayerBody))
            fail("has no collider tagged \"PlayerBody\"");
        if (id == kRepairTruck && (!PlaysClip(*v, "Open") || !PlaysClip(*v, "End")))
            fail("needs an animation with the task clips Open and End");
    }
    const FieldList index = f.List("vehicle_index", kLevelCount);
    const FieldList places = f.List("printing_machine_positions", 0);
    for (size_t level = 0; level < index.size(); ++level) {
        const int* id = std::get_if<int>(&index[level].value);
        if (!id || *id < 0 || *id >= kVehicleCount) {
            f.Fail("vehicle_index", fmt::format("entry {} is not a vehicle id 0 to 2", level));
            continue;
        }
        if (level == kRoadPrintingLevel && *id != kRoadPrintingMachine)
            f.Fail("vehicle_index", "level 4 is the road printing machine's level (2)");
        if ((*id == kExcavator || *id == kRoadPrintingMachine) &&
            (level >= places.size() || !SceneFields::ObjectOf(places[level])))
            f.Fail("printing_machine_positions",
                   fmt::format("level {} has no place for the printing machine", level));
    }
    f.Object("map");
    f.Children("SpawnPoints", f.Object("SpawnPoints"), kSpawnPointCount);
}

GameObject* VehicleManager::Vehicle(int id) const
{
    const Handle<GameObject>* vehicle = EntryAt(vehicles, id);
    return vehicle ? vehicle->Get() : nullptr;
}

void VehicleManager::Awake()
{
    const int level = DataStorage::current_level;
    // A level the scene has no entry for is played with the repair truck.
    const int* id = EntryAt(vehicle_index, level);
    DataStorage::current_vehicle = id ? *id : kRepairTruck;
    const int current = DataStorage::current_vehicle;
    if (GameObject* vehicle = Vehicle(current))
        vehicle->SetActive(true);
    if (current == kExcavator)
        if (GameObject* machine = Vehicle(kRoadPrintingMachine))
            machine->SetActive(true);
    if (current == kExcavator || current == kRoadPrintingMachine) {
        const Handle<GameObject>* place = EntryAt(printing_machine_positions, level);
        GameObject* machine = Vehicle(kRoadPrintingMachine);
        if (machine && place && *place) {
            machine->Transform().SetPosition((*place)->Transform().Position());
            machine->Transform().SetRotation((*place)->Transform().Rotation());
        }
    }
    if (level == kRoadPrintingLevel) {
        if (GameObject* frame = Find("MiniMapCircle"))
            frame->SetActive(false);
    } else if (Minimap* minimap = map.Get()) {
        minimap->SetTarget(Vehicle(current));
    }
    if (level != kRoadPrintingLevel)
        SetSpawnPoints();
}

void VehicleManager::SetSpawnPoints()
{
    r = Random::Range(0, kSpawnPointCount);
    Log::Debug("Spawn point {}", r);
    GameObject* point = SpawnPoints ? SpawnPoints->ChildOrNull(r) : nullptr;
    if (GameObject* vehicle = Vehicle(DataStorage::current_vehicle); vehicle && point)
        vehicle->Transform().SetPosition(point->Transform().Position());
}
