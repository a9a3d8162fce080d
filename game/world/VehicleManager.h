#pragma once
#include "engine/core/GameObject.h"

#include <vector>

class Minimap;

// Decides, as the level scene is made, which work vehicle the level is played
// with: switches it on, puts it at one of three spawn points and points the
// minimap at it. Everything else in the level starts after this.
class VehicleManager final : public Component
{
public:
    static void Bind(Binder<VehicleManager>& b);

    void SetSpawnPoints();

protected:
    void Awake() override;

private:
    GameObject* Vehicle(int id) const;

    // Scene data.
    std::vector<Handle<GameObject>> vehicles;                   // by vehicle id
    std::vector<int> vehicle_index;                             // by level: the vehicle id
    std::vector<Handle<GameObject>> printing_machine_positions; // by level
    Handle<Minimap> map;
    Handle<GameObject> SpawnPoints;

    int r = 0; // the spawn point drawn for this play
};
