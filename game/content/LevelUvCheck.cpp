/*
 * Rasterises a mesh's triangles one at a time into texture space, counts how many touch each
 * texel, and returns the share of covered texels that were touched more than once.
 */
#include "game/content/LevelUvCheck.h"

#include "game/content/UvCoverage.h"

#include <cstdint>
#include <vector>

namespace jetwash
{

float UvOverlapShare(const engine::MeshData& _mesh, int _size)
{
    std::vector<std::uint8_t> count(static_cast<size_t>(_size) * static_cast<size_t>(_size), 0);
    engine::MeshData one;
    one.uvs = _mesh.uvs;
    one.positions = _mesh.positions;
    for (size_t i = 0; i + 2 < _mesh.indices.size(); i += 3)
    {
        one.indices.assign(_mesh.indices.begin() + static_cast<std::ptrdiff_t>(i),
                           _mesh.indices.begin() + static_cast<std::ptrdiff_t>(i) + 3);
        // One triangle at a time, because coverage of the whole mesh would not tell one from two.
        const std::vector<std::uint8_t> used = UvCoverage(one, _size, _size, 0);
        for (size_t t = 0; t < used.size(); ++t)
        {
            // Stops at 2, which is enough to know a texel is shared and keeps the byte from
            // wrapping.
            count[t] = static_cast<std::uint8_t>(count[t] + (used[t] && count[t] < 2 ? 1 : 0));
        }
    }
    size_t covered = 0;
    size_t shared = 0;
    for (const std::uint8_t c : count)
    {
        covered += c > 0 ? 1 : 0;
        shared += c > 1 ? 1 : 0;
    }
    return covered == 0 ? 0.0f : static_cast<float>(shared) / static_cast<float>(covered);
}

} // namespace jetwash
