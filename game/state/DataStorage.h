#pragma once
#include "engine/core/GameObject.h"

#include <cstddef>
#include <string>
#include <vector>

// Everything that outlives one scene: the player's stored settings and progress
// in the preference store, and the play state carried from level selection into
// the level scene and between the level's components. It lives on the one
// settings object that survives scene loads; the main menu makes it.
class DataStorage final : public Component
{
public:
    static void Bind(Binder<DataStorage>& b);

    // Process-wide play state, zero at start.
    static Handle<DataStorage> instance;
    static int current_level;
    static int current_vehicle; // the level's VehicleManager.vehicles entry in play
    static int count_task;      // the current task station: the object named "Task" + count_task
    static bool game_end;

    // Stored preferences. No setter checks its value; a value the file holds
    // outside what its key can mean reads as the key's default (Register gives
    // the store the ranges).
    static void SoundVolume(float temp);
    static float SoundVolume();
    static void MusicVolume(float temp);
    static float MusicVolume();
    static void Level(int level);
    static int Level();
    static void Rating(int value);
    static int Rating();
    static void SteeringSelection(int value);
    static int SteeringSelection();

    // How many levels there are: the level records' count, which start-up reads
    // (CountLevelRecords) and sets once, before any scene; it also bounds the
    // stored progress. The shipped records' ten until then, as in component tests.
    static void SetLevelCount(int count);
    static int LevelCount();
    static int LastLevel() { return LevelCount() - 1; }
    // What each per-level list of the scenes holds at least.
    static size_t LevelListSize() { return static_cast<size_t>(LevelCount()); }

    // What of the stored settings and progress, and of the play state, lies
    // outside anything the game writes, one line each: for runs that play at random.
    static std::vector<std::string> OutOfRange();

    // The play state as at process start; every engine run begins so.
    static void Reset();
    // Makes the play state visible to scripts and state dumps, and resettable;
    // once a process (RegisterGameComponents sees to it).
    static void Register();

protected:
    void Awake() override;
};
