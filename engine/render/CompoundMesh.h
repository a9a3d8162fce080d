#pragma once
#include "engine/render/Mesh.h"

#include <memory>
#include <string>

// A mesh put together from primitive parts (meshes/NAME.json), so that a body of
// many shapes draws as a few calls: one sub-mesh a material slot, whatever the
// number of parts. The file:
//   {"parts": [{"shape": "Box", "position": [x, y, z], "rotation": [x, y, z],
//               "scale": [x, y, z], "slot": 0}, ...]}
// Each part is a unit primitive (Mesh::Primitive) scaled, then turned (Euler
// degrees as a Transform has them), then moved; "slot" is the index of the
// material in the renderer's list that draws it. Rotation and scale may be left
// out; a cylinder's or sphere's "sides" says how many faces it has round it
// (fewer for a rod than a tyre). Texture coordinates are metres on the part's surface, projected along each
// face's main axis, so a texture lies the same size on every part.
std::shared_ptr<Mesh> ReadCompoundMesh(const std::string& name, const std::string& json_text,
                                       const std::string& shown_file);
