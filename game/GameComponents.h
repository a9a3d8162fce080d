#pragma once

// Registers every game component class by name, so scene data can create them.
void RegisterGameComponents();
