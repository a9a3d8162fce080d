#pragma once

// Registers the render component classes by name and the mesh and material
// asset loaders (built-in primitive meshes, meshes of primitive parts under
// meshes/, and materials under materials/).
void RegisterRenderComponents();
