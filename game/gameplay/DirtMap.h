#pragma once

// Where on a cleanable object's surface each part of its dirt mask lies. The mask is cut into
// cells of kCell x kCell texels, and each cell into patches, one per mesh triangle that covers
// some of its texels: a patch keeps the texels its triangle covers and their mean point and
// normal in the mesh's own space. A texel belongs to a triangle when its centre lies in the
// triangle's texture coordinates, which is the texel the brush clears for a strike there.
//
// Built once per mesh and mask size, at once or a few triangles at a time (cost: a few
// operations per texel row and cell of each triangle's box in texel space); asking whether a
// patch still holds dirt reads at most kCell² texels. Plain data, no engine objects; safe to
// copy.

#include "engine/core/Math.h"
#include "engine/core/MeshData.h"

#include <cstdint>
#include <vector>

namespace jetwash
{

struct DirtPatch
{
    std::uint64_t texels = 0; // bit (y % kCell) * kCell + (x % kCell) for each covered texel
    int cellX = 0;
    int cellY = 0;
    engine::Vector3 position{0.0f}; // mesh space
    engine::Vector3 normal{0.0f};   // mesh space, unit length (zero when the mesh has none)
};

class DirtMap
{
public:
    static constexpr int kCell = 8;

    DirtMap() = default;
    // Every triangle of _mesh mapped at once.
    DirtMap(const engine::MeshData& _mesh, int _maskWidth, int _maskHeight);
    // Nothing mapped yet: MapTriangles adds the triangles a few at a time.
    DirtMap(int _maskWidth, int _maskHeight);

    // Maps the triangles _first.._first + _count - 1 of _mesh (their patches go after those
    // already there) and returns the index after the last one mapped: _mesh.triangleCount()
    // once it is done, at once for a mesh it cannot map (no texture coordinates).
    int MapTriangles(const engine::MeshData& _mesh, int _first, int _count);

    int maskWidth() const { return width; }
    int maskHeight() const { return height; }
    const std::vector<DirtPatch>& patches() const { return patchList; }

    // Some texel of the patch is dirt in _mask (one byte a texel, rows bottom first, dirt where
    // the byte is above 0, maskWidth() x maskHeight()).
    bool HoldsDirt(const DirtPatch& _patch, const std::uint8_t* _mask) const;

private:
    int width = 0;
    int height = 0;
    std::vector<DirtPatch> patchList;
};

} // namespace jetwash
