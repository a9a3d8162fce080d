#pragma once

// What a task station asks for.
enum class TaskType
{
    None = 0,
    RepairRoad = 1,
    Excavator = 2,
    ConstructRoad = 3,
};

// How bad a road's damage is: it picks the steps of the repair.
enum class RepairingType
{
    None = -1,
    MinorRepair = 0, // steps 0, 3, 4
    MajorRepair = 1, // steps 0 to 4
};

// The damage's outline: it only picks what the damage report shows.
enum class RepairingShape
{
    None = -1,
    Square = 0,
    Circle = 1,
};
