#pragma once

class SceneManager;

// What the game's code indexes in its scenes (names, tags, child counts, array
// lengths), checked by `roadcrew --check-scenes` so a broken scene is caught
// before anyone plays it.
void AddSceneContracts(SceneManager& scenes);
