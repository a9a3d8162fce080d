#pragma once

// The names and tags the game looks for in its scenes.
inline constexpr const char* kEventHandling = "EventHandling";
inline constexpr const char* kAudio = "Audio";
inline constexpr const char* kTagPlayer = "Player";
inline constexpr const char* kTagRoadPrintingMachine = "RoadPrintingMachine";
inline constexpr const char* kTagRepairPatch = "RepairPatch";
inline constexpr const char* kTagBricks = "Bricks";
inline constexpr const char* kTagPerson = "Person";
