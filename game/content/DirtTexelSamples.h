#pragma once

// Where a cleanable object's dirt lies in the level: its dirt mask made from the recipe as the
// game makes it, and each used texel placed in the world through the mesh's texture
// coordinates and the object's placement (a texel of the grown rim round a triangle's texture
// area takes the nearest point of that triangle). The dirty texels are offered on an even
// lattice, so each point stands for the same number of texels. Cost: painting the mask, plus
// the texels of each triangle's texture bounds.

#include "engine/core/Math.h"
#include "game/content/LevelFile.h"

#include <optional>
#include <vector>

namespace jetwash
{

struct DirtPoint
{
    engine::Vector3 position{0.0f}; // in the world
    engine::Vector3 normal{0.0f};   // of its face, outwards, unit length
    int texelX = 0;
    int texelY = 0;
};

class DirtTexels
{
public:
    explicit DirtTexels(const CleanableObjectSpec& _object);

    // About _target dirty texels (more when the dirt is scattered), none without dirt.
    std::vector<DirtPoint> Lattice(int _target) const;
    // A texel the mesh uses, in the world; none for a texel off the mask or unused.
    std::optional<DirtPoint> At(int _x, int _y) const;

private:
    int size = 0;
    std::vector<std::uint8_t> dirt;       // size x size, the mask's texels
    std::vector<int> face;                // the triangle (first index) placing each texel, or -1
    std::vector<engine::Vector3> placed;  // each texel's world point
    std::vector<engine::Vector3> normals; // per triangle, by first index / 3
};

} // namespace jetwash
