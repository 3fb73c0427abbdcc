#pragma once

// Overlapping texture coordinates: texels that two triangles of one mesh both cover get washed
// together, so a spot cleaned on one face also clears another. Cost: the triangles' texel bounds.

#include "engine/core/MeshData.h"

namespace jetwash
{

// The share (0..1) of the texels the mesh covers that more than one triangle covers, at the
// texture's size. Texels on an edge two neighbours share count for both: a small share is
// normal, a large one is a real overlap.
float UvOverlapShare(const engine::MeshData& _mesh, int _size);

} // namespace jetwash
