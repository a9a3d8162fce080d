#pragma once
#include "engine/core/GameObject.h"

#include <vector>

class Minimap;
class SceneProblems;

// Decides, as the level scene is made, which work vehicle the level is played
// with: switches it on, puts it at one of three spawn points and points the
// minimap at it. Everything else in the level starts after this.
class VehicleManager final : public Component
{
public:
    static void Bind(Binder<VehicleManager>& b);
    // What it reads of its scene, for `--check-scenes`.
    static void CheckScene(const VehicleManager& self, SceneProblems& problems);

    void SetSpawnPoints();

protected:
    void Awake() override;

private:
    static constexpr int kSpawnPointCount = 3; // children of SpawnPoints

    GameObject* Vehicle(int id) const;

    // Scene data.
    std::vector<Handle<GameObject>> vehicles;                   // by vehicle id
    std::vector<int> vehicle_index;                             // by level: the vehicle id
    std::vector<Handle<GameObject>> printing_machine_positions; // by level
    Handle<Minimap> map;
    Handle<GameObject> SpawnPoints;

    int r = 0; // the spawn point drawn for this play
};
