#pragma once

// Registers the UI component classes by name and the sprite asset loader.
void RegisterUiComponents();
