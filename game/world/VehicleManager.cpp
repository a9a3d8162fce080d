#include "game/world/VehicleManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Minimap.h"
#include "game/EntryAt.h"
#include "game/Names.h"
#include "game/state/DataStorage.h"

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
    r = Random::Range(0, 3);
    Log::Info("Random {}", r);
    GameObject* point = SpawnPoints ? SpawnPoints->ChildOrNull(r) : nullptr;
    if (GameObject* vehicle = Vehicle(DataStorage::current_vehicle); vehicle && point)
        vehicle->Transform().SetPosition(point->Transform().Position());
}
