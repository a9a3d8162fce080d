/*
 * Asks for the class record of each physics component listed, dropping the results because the
 * calls matter only for what they set up.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/NavigationAgent.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/VehicleController.h"
#include "engine/physics/VehicleWheel.h"
#include "engine/physics/WalkingController.h"
#include "engine/reflect/Binder.h"

// Call it before loading a scene that names these classes; a new component needs its own line to
// be covered.
void RegisterPhysicsComponents()
{
    (void)ClassOf<BoxCollider>();
    (void)ClassOf<SphereCollider>();
    (void)ClassOf<MeshCollider>();
    (void)ClassOf<RigidBody>();
    (void)ClassOf<VehicleController>();
    (void)ClassOf<VehicleKeyboardInput>();
    (void)ClassOf<VehicleWheel>();
    (void)ClassOf<NavigationAgent>();
    (void)ClassOf<WalkingController>();
}
