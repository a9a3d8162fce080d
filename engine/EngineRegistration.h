#pragma once

// Registers every room of the engine with the process, once however often it is
// called: the component classes scene files name, and each room's reset for a
// new engine run and its state-dump section. A front end or a test calls it
// before it makes an engine.
void RegisterEngine();
