#pragma once

// Which texels of a texture a mesh's triangles use: those whose centre lies inside a triangle's
// texture-coordinate area, grown by a texel or two so that sampling at a triangle's edge still
// finds painted texels. Main textures are opaque and dirt masks dirty exactly there, so an
// object's total and its dirt count the same texels. Cost: linear in the texels the triangles'
// bounds cover, plus one pass per grown texel.

#include "engine/core/MeshData.h"

#include <cstdint>
#include <vector>

namespace jetwash
{

// _width x _height flags, row y (bottom first) at v = (y + 0.5) / _height; 1 = used.
std::vector<std::uint8_t> UvCoverage(const engine::MeshData& _mesh, int _width, int _height, int _grow = 1);

} // namespace jetwash
