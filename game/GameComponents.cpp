#include "game/GameComponents.h"

#include "engine/reflect/Binder.h"

// One line per component class, as the game's parts land:
//     ClassOf<TimeSystem>();
void RegisterGameComponents() {}
