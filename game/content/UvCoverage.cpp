/*
 * Paints a mesh's triangles into a grid of flags in texture space by testing texel centres against
 * the three edges, then widens the painted area by one texel per pass. Overlapping triangles do no
 * harm, as a flag once set stays set. A mesh without usable triangles gives all zeros.
 */
#include "game/content/UvCoverage.h"

#include <algorithm>
#include <cmath>

namespace jetwash
{

std::vector<std::uint8_t> UvCoverage(const engine::MeshData& _mesh, int _width, int _height, int _grow)
{
    const int w = std::max(1, _width);
    const int h = std::max(1, _height);
    std::vector<std::uint8_t> used(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    // The cell of pixel (x, y), both inside the picture.
    const auto at = [w](int _x, int _y)
    {
        return static_cast<size_t>(_y) * static_cast<size_t>(w) + static_cast<size_t>(_x);
    };
    const auto& uv = _mesh.uvs;
    for (size_t i = 0; i + 2 < _mesh.indices.size(); i += 3)
    {
        const std::uint32_t ia = _mesh.indices[i];
        const std::uint32_t ib = _mesh.indices[i + 1];
        const std::uint32_t ic = _mesh.indices[i + 2];
        if (ia >= uv.size() || ib >= uv.size() || ic >= uv.size())
        {
            continue;
        }
        const engine::Vector2 a = uv[ia] * engine::Vector2(w, h);
        const engine::Vector2 b = uv[ib] * engine::Vector2(w, h);
        const engine::Vector2 c = uv[ic] * engine::Vector2(w, h);
        // Twice the signed area. Its sign is the winding, which mirrored texture coordinates
        // reverse; multiplying the edge values by that sign makes inside positive for both
        // windings.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-9f)
        {
            continue;
        }
        const float sign = area > 0.0f ? 1.0f : -1.0f;
        // Clipped to the picture: coordinates outside 0 to 1 are cut off, not wrapped round.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        const auto edge = [](const engine::Vector2& _p, const engine::Vector2& _q, float _x, float _y)
        {
            return (_q.x - _p.x) * (_y - _p.y) - (_q.y - _p.y) * (_x - _p.x);
        };
        for (int y = y0; y <= y1; ++y)
        {
            for (int x = x0; x <= x1; ++x)
            {
                const float px = static_cast<float>(x) + 0.5f;
                const float py = static_cast<float>(y) + 0.5f;
                // Zero counts as inside, so a centre on an edge shared by two triangles is not
                // lost. On a 4 x 4 picture the triangle (0,0), (1,0), (0,1) marks 10 texels,
                // including the 4 on its slanted edge.
                if (sign * edge(a, b, px, py) >= 0.0f && sign * edge(b, c, px, py) >= 0.0f &&
                    sign * edge(c, a, px, py) >= 0.0f)
                {
                    used[at(x, y)] = 1;
                }
            }
        }
    }
    for (int step = 0; step < _grow; ++step)
    {
        // Reading used and writing a copy spreads the area by one texel per pass; in place, a flag
        // would run on along the row. Diagonals do not count: a lone texel becomes 5, then 13.
        std::vector<std::uint8_t> grown = used;
        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                if (used[at(x, y)])
                {
                    continue;
                }
                const bool near = (x > 0 && used[at(x - 1, y)]) || (x + 1 < w && used[at(x + 1, y)]) ||
                                  (y > 0 && used[at(x, y - 1)]) || (y + 1 < h && used[at(x, y + 1)]);
                grown[at(x, y)] = near ? 1 : 0;
            }
        }
        used = std::move(grown);
    }
    return used;
}

} // namespace jetwash
