#pragma once

// Registers the physics component classes by name, so scene files can use them.
void RegisterPhysicsComponents();
