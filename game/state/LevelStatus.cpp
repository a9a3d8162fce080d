/*
 * Holds the level's three status flags and registers one reset that clears them together.
 */
#include "game/state/LevelStatus.h"

#include "engine/core/StaticState.h"

bool LevelStatus::clock_running = false;
bool LevelStatus::over = false;
bool LevelStatus::offer_open = false;

void LevelStatus::Register()
{
    StaticState::Register([] { clock_running = over = offer_open = false; });
}
