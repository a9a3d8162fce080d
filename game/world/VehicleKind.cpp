/*
 * Exposes a vehicle's record to the scene loader by field name and checks the parts of it that the
 * level and the chase camera depend on.
 */
#include "game/world/VehicleKind.h"

#include "engine/reflect/Binder.h"
#include "game/SceneChecks.h"

void VehicleKind::Bind(Binder<VehicleKind>& b)
{
    b.Field("task_type", &VehicleKind::task_type)
        .Field("driven", &VehicleKind::driven)
        .Field("camera_height", &VehicleKind::camera_height)
        .Field("camera_distance", &VehicleKind::camera_distance)
        .Field("controls", &VehicleKind::controls)
        .Field("places_machine", &VehicleKind::places_machine);
}

void VehicleKind::CheckScene(const VehicleKind& self, SceneProblems& problems)
{
    SceneFields f(self, problems);
    if (self.task_type != TaskType::RepairRoad && self.task_type != TaskType::Excavator &&
        self.task_type != TaskType::ConstructRoad)
        f.Fail("task_type", "is not a vehicle's task kind (RepairRoad, Excavator or ConstructRoad)");
    // Written as "not above 0" so that a NaN fails as well. Either value being bad is reported
    // under camera_height.
    if (!(self.camera_height > 0) || !(self.camera_distance > 0))
        f.Fail("camera_height", "the chase camera needs a height and a distance above 0");
}
