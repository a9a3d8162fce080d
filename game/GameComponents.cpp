/*
 * Makes the game's component classes known to the engine and installs the hooks of the classes
 * that keep process-wide state. A run of ClassOf calls comes first, one per component class, made
 * only for their effect, so each result is cast to void. A block guarded by a function-local
 * static follows and calls the Register functions. Calling the function again repeats the ClassOf
 * calls but not that block.
 */
#include "game/GameComponents.h"

#include "engine/reflect/Binder.h"
#include "game/ads/Banner.h"
#include "game/ads/PluginsInitialization.h"
#include "game/ads/RandomIconsHandling.h"
#include "game/ads/RewardedVideo.h"
#include "game/ads/ShowAds.h"
#include "game/ads/UserConsent.h"
#include "game/frontend/ControlsHelp.h"
#include "game/frontend/DisplaySettings.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LoadingScene.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/Splash.h"
#include "game/level/GameManager.h"
#include "game/level/Objective.h"
#include "game/level/TextHandling.h"
#include "game/level/TimeSystem.h"
#include "game/state/DataStorage.h"
#include "game/state/LevelStatus.h"
#include "game/state/SoundManager.h"
#include "game/tasks/AnimationHandling.h"
#include "game/tasks/BricksHandling.h"
#include "game/tasks/DrillProcess.h"
#include "game/tasks/ParkingHandling.h"
#include "game/tasks/PatchesHandling.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskHandling.h"
#include "game/tasks/TriggerDetection.h"
#include "game/tasks/Worker.h"
#include "game/tasks/WorkerHandling.h"
#include "game/world/AmbienceSound.h"
#include "game/world/CameraControl.h"
#include "game/world/ClipSound.h"
#include "game/world/CoasterTrigger.h"
#include "game/world/CollisionDetection.h"
#include "game/world/ConstructRoad.h"
#include "game/world/ContactSound.h"
#include "game/world/DivideCube.h"
#include "game/world/EngineSound.h"
#include "game/world/GoalMarker.h"
#include "game/world/LoaderBarRotation.h"
#include "game/world/MotionSound.h"
#include "game/world/ParkingBay.h"
#include "game/world/Speedometer.h"
#include "game/world/ToolUser.h"
#include "game/world/TrafficStop.h"
#include "game/world/TriangleExplosion.h"
#include "game/world/VehicleControl.h"
#include "game/world/VehicleKind.h"
#include "game/world/VehicleManager.h"
#include "game/world/VehicleRecovery.h"
#include "game/world/VehicleSounds.h"

// A new component class needs its header included above and its own ClassOf line here, or this
// function does not register it and scene data that names it may find no such class. A class that
// also keeps static state across scenes needs a Register call in the guarded block as well.
void RegisterGameComponents()
{
    (void)ClassOf<DataStorage>();
    (void)ClassOf<SoundManager>();
    (void)ClassOf<GameManager>();
    (void)ClassOf<TimeSystem>();
    (void)ClassOf<VehicleControl>();
    (void)ClassOf<VehicleManager>();
    (void)ClassOf<VehicleKind>();
    (void)ClassOf<CameraControl>();
    (void)ClassOf<VehicleRecovery>();
    (void)ClassOf<GoalMarker>();
    (void)ClassOf<EngineSound>();
    (void)ClassOf<AmbienceSound>();
    (void)ClassOf<ClipSound>();
    (void)ClassOf<ContactSound>();
    (void)ClassOf<MotionSound>();
    (void)ClassOf<VehicleSounds>();
    (void)ClassOf<Speedometer>();
    (void)ClassOf<ConstructRoad>();
    (void)ClassOf<CoasterTrigger>();
    (void)ClassOf<TrafficStop>();
    (void)ClassOf<CollisionDetection>();
    (void)ClassOf<ToolUser>();
    (void)ClassOf<TriangleExplosion>();
    (void)ClassOf<DivideCube>();
    (void)ClassOf<LoaderBarRotation>();
    (void)ClassOf<ParkingBay>();
    (void)ClassOf<PluginsInitialization>();
    (void)ClassOf<RandomIconsHandling>();
    (void)ClassOf<TextHandling>();
    (void)ClassOf<Objective>();
    (void)ClassOf<ControlsHelp>();
    (void)ClassOf<Splash>();
    (void)ClassOf<LoadingScene>();
    (void)ClassOf<MainMenu>();
    (void)ClassOf<DisplaySettings>();
    (void)ClassOf<LevelSelection>();
    (void)ClassOf<UserConsent>();
    (void)ClassOf<ShowAds>();
    (void)ClassOf<Banner>();
    (void)ClassOf<RewardedVideo>();
    (void)ClassOf<Task>();
    (void)ClassOf<TaskHandling>();
    (void)ClassOf<AnimationHandling>();
    (void)ClassOf<WorkerHandling>();
    (void)ClassOf<Worker>();
    (void)ClassOf<ParkingHandling>();
    (void)ClassOf<TriggerDetection>();
    (void)ClassOf<DrillProcess>();
    (void)ClassOf<PatchesHandling>();
    (void)ClassOf<BricksHandling>();
    // The process-wide state registers its reset and its names once a process.
    static const bool registered = [] {
        // C++ runs the initialiser of a local static once, even if threads arrive together. If one
        // of these calls throws, the static stays uninitialised and the next call starts again
        // from this first line.
        DataStorage::Register();
        // LevelStatus has no ClassOf line above: it takes part only through this registration.
        LevelStatus::Register();
        Worker::Register();
        ParkingHandling::Register();
        ParkingBay::Register();
        // Adds a reset handler and exposes a variable, so without the guard a second call would
        // register both again.
        PluginsInitialization::Register();
        return true;
    }();
    (void)registered;
}
