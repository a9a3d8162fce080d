#pragma once
#include <cstddef>

// Memory for routine coroutine frames. Frames come from slabs in a few size
// classes, so the routines resumed each frame sit close together in memory
// instead of scattered among objects; freed frames are reused, never returned.
// Main thread only, like every routine.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size);
