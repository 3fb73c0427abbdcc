#pragma once

// Where on a cleanable object its dirt is, in the world: points spread evenly over the mesh's
// triangles in texture space, each with the mask texel it lies on (found by interpolating the
// triangle's texture coordinates barycentrically), so the autoplayer can ask which points
// are still dirty and aim at them. Built once per object; cost linear in the mesh plus the
// samples, which are capped.

#include "engine/core/Math.h"
#include "engine/core/MeshData.h"

#include <vector>

namespace jetwash
{

struct DirtSample
{
    engine::Vector3 position{0.0f}; // in the mesh's own space
    engine::Vector3 normal{0.0f};   // of its triangle, unit length, in the mesh's space
    int texelX = 0;
    int texelY = 0;
};

// Samples about one per _cellTexels texels of each triangle's area on a _maskWidth x
// _maskHeight mask (at least one per triangle that covers any), at most about _maxSamples in
// all (the cell grows to fit). Triangles without area in texture space or in space are skipped.
std::vector<DirtSample> SampleDirtTexels(const engine::MeshData& _mesh, int _maskWidth, int _maskHeight,
                                         float _cellTexels, int _maxSamples);

// The texel a texture coordinate falls on, clamped to the mask, as the cleaning brush takes it.
void TexelOf(engine::Vector2 _uv, int _maskWidth, int _maskHeight, int& _x, int& _y);

} // namespace jetwash
