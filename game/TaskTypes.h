#pragma once
#include "game/Names.h"

// What a task station asks for.
enum class TaskType
{
    None = 0,
    RepairRoad = 1,
    Excavator = 2,
    ConstructRoad = 3,
};

// A road repair's steps, in the order a major repair runs them. The step buttons
// and the prompts pass them as ints from the scene data, so the values stay put.
enum RepairStep
{
    kScan = 0,
    kDrill = 1,
    kSuck = 2,
    kFill = 3,
    kRoll = 4,
};
static_assert(kRoll + 1 == kStepCount);

// How bad a road's damage is: it picks the steps of the repair.
enum class RepairingType
{
    None = -1,
    MinorRepair = 0, // scan, fill, roll
    MajorRepair = 1, // every step
};
inline constexpr int kRepairingTypeCount = static_cast<int>(RepairingType::MajorRepair) + 1;

// The damage's outline: it only picks what the damage report shows.
enum class RepairingShape
{
    None = -1,
    Square = 0,
    Circle = 1,
};
inline constexpr int kRepairingShapeCount = static_cast<int>(RepairingShape::Circle) + 1;
