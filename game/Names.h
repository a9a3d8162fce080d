#pragma once

// The names and tags the game looks for in its scenes, and the numbers its parts share.
inline constexpr const char* kEventHandling = "EventHandling";
inline constexpr const char* kVehicleManager = "VehicleManager";
inline constexpr const char* kAudio = "Audio";
inline constexpr const char* kTagPlayer = "Player";
inline constexpr const char* kTagRoadPrintingMachine = "RoadPrintingMachine";
inline constexpr const char* kTagRepairPatch = "RepairPatch";
inline constexpr const char* kTagBricks = "Bricks";
inline constexpr const char* kTagPerson = "Person";
inline constexpr const char* kTagPlayerBody = "PlayerBody"; // the driven vehicle's body collider
inline constexpr const char* kTagFinish = "Finish";         // the end of the road to be printed
inline constexpr const char* kTagGoal = "Goal"; // the parking zone of the station due, shown on the minimap

// The children of the excavator's and the printing machine's control panels: the
// vehicle's own control, shown from the start, and the one its task switches.
inline constexpr int kWorkStartControl = 0;
inline constexpr int kWorkTaskControl = 1;

// The numbers the play state counts in.
// How many levels there are is the level records' (DataStorage::LevelCount); a
// bound on them keeps a wild file from building thousands of buttons.
inline constexpr int kMaxLevelCount = 100;
inline constexpr int kStepCount = 5;           // the steps of a road repair, 0 to 4
inline constexpr int kSteeringSchemeCount = 3; // DataStorage::SteeringSelection: buttons, tilt, wheel

// A scene's audio sources, by index: the menus have the first two, the level all.
enum SceneAudio
{
    kMusicSource = 0,
    kEffectsSource = 1,
    kStepSource = 2, // the level's task step sounds
};
inline constexpr int kMenuSourceCount = kEffectsSource + 1;
inline constexpr int kLevelSourceCount = kStepSource + 1;
