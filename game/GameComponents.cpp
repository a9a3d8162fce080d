#include "game/GameComponents.h"

#include "game/ads/PluginsInitialization.h"
#include "game/ads/RandomIconsHandling.h"
#include "game/level/GameManager.h"
#include "game/level/TimeSystem.h"
#include "game/state/DataStorage.h"
#include "game/state/SoundManager.h"
#include "game/world/CameraControl.h"
#include "game/world/VehicleControl.h"
#include "game/world/VehicleManager.h"

void RegisterGameComponents()
{
    (void)ClassOf<DataStorage>();
    (void)ClassOf<SoundManager>();
    (void)ClassOf<GameManager>();
    (void)ClassOf<TimeSystem>();
    (void)ClassOf<VehicleControl>();
    (void)ClassOf<VehicleManager>();
    (void)ClassOf<CameraControl>();
    (void)ClassOf<PluginsInitialization>();
    (void)ClassOf<RandomIconsHandling>();
    DataStorage::Register();
    PluginsInitialization::Register();
}
