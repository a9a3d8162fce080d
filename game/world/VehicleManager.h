#pragma once
#include "engine/core/GameObject.h"

#include <vector>

class Minimap;
class SceneProblems;
class VehicleKind;

// Decides, as the level scene is made, which work vehicle the level is played
// with: switches it on, puts it at one of three spawn points and points the
// minimap at it. Everything else in the level starts after this, and asks it
// for the vehicle in play and that vehicle's kind (its VehicleKind).
class VehicleManager final : public Component
{
public:
    static void Bind(Binder<VehicleManager>& b);
    // What it reads of its scene, for `--check-scenes`.
    static void CheckScene(const VehicleManager& self, SceneProblems& problems);

    void SetSpawnPoints();

    // The level's manager, found from any component of its scene; nothing in a
    // scene without one.
    static VehicleManager* Of(const Component& from);
    // The kind of the vehicle in play in the scene `from` is in, or nothing.
    static const VehicleKind* KindInPlay(const Component& from);

    GameObject* Vehicle(int id) const;
    const VehicleKind* Kind(int id) const;
    GameObject* InPlay() const;
    // The vehicle that prints the road (its kind's task ConstructRoad), or -1.
    int MachineId() const;

protected:
    void Awake() override;

private:
    static constexpr int kSpawnPointCount = 3; // children of SpawnPoints

    // Scene data.
    std::vector<Handle<GameObject>> vehicles;                   // by vehicle id
    std::vector<int> vehicle_index;                             // by level: the vehicle id
    std::vector<Handle<GameObject>> printing_machine_positions; // by level
    Handle<Minimap> map;
    Handle<GameObject> SpawnPoints;

    int r = 0; // the spawn point drawn for this play
};
