#pragma once

// Registers the animation component classes by name and the clip asset loader.
void RegisterAnimComponents();
