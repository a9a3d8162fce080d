#pragma once

// Registers the render component classes by name and the mesh and material
// asset loaders (built-in primitive meshes, and materials under materials/).
void RegisterRenderComponents();
