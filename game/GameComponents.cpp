#include "game/GameComponents.h"

#include "game/state/DataStorage.h"
#include "game/state/SoundManager.h"

void RegisterGameComponents()
{
    (void)ClassOf<DataStorage>();
    (void)ClassOf<SoundManager>();
    DataStorage::Register();
}
