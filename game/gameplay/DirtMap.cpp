#include "game/gameplay/DirtMap.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace jetwash
{

namespace
{
using engine::Vector2;
using engine::Vector3;

constexpr float kEdgeSlack = 1e-5f; // a centre on a shared edge belongs to both triangles

struct Corner
{
    Vector3 position;
    Vector3 normal;
    Vector2 texel; // texture coordinate in texel units
};

float Cross(Vector2 _a, Vector2 _b)
{
    return _a.x * _b.y - _a.y * _b.x;
}

// The first and last texel whose centre lies in [_low, _high], within 0.._size-1 (the ends are
// pinned first, so far-off coordinates stay defined).
void CentreSpan(float _low, float _high, int _size, int& _first, int& _last)
{
    const float limit = static_cast<float>(_size);
    _first = std::max(0, static_cast<int>(std::ceil(std::clamp(_low - 0.5f, -1.0f, limit))));
    _last = std::min(_size - 1, static_cast<int>(std::floor(std::clamp(_high - 0.5f, -1.0f, limit))));
}

// The patches of one triangle, cell by cell over its box in texel space.
void AddTrianglePatches(const Corner (&_c)[3], int _width, int _height, std::vector<DirtPatch>& _out)
{
    const Vector2 e1 = _c[1].texel - _c[0].texel;
    const Vector2 e2 = _c[2].texel - _c[0].texel;
    const float area2 = Cross(e1, e2);
    if (!(std::fabs(area2) > 1e-9f))
    {
        return; // no area in texture space (or not a number)
    }
    int firstX = 0;
    int lastX = 0;
    int firstY = 0;
    int lastY = 0;
    CentreSpan(std::min({_c[0].texel.x, _c[1].texel.x, _c[2].texel.x}),
               std::max({_c[0].texel.x, _c[1].texel.x, _c[2].texel.x}), _width, firstX, lastX);
    CentreSpan(std::min({_c[0].texel.y, _c[1].texel.y, _c[2].texel.y}),
               std::max({_c[0].texel.y, _c[1].texel.y, _c[2].texel.y}), _height, firstY, lastY);
    constexpr int kCell = DirtMap::kCell;
    for (int cellY = firstY / kCell; cellY <= lastY / kCell && firstY <= lastY; ++cellY)
    {
        for (int cellX = firstX / kCell; cellX <= lastX / kCell && firstX <= lastX; ++cellX)
        {
            DirtPatch patch;
            patch.cellX = cellX;
            patch.cellY = cellY;
            int count = 0;
            const int y0 = std::max(firstY, cellY * kCell);
            const int y1 = std::min(lastY, cellY * kCell + kCell - 1);
            const int x0 = std::max(firstX, cellX * kCell);
            const int x1 = std::min(lastX, cellX * kCell + kCell - 1);
            for (int y = y0; y <= y1; ++y)
            {
                for (int x = x0; x <= x1; ++x)
                {
                    const Vector2 d =
                        Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - _c[0].texel;
                    const float l1 = Cross(d, e2) / area2;
                    const float l2 = Cross(e1, d) / area2;
                    const float l0 = 1.0f - l1 - l2;
                    if (l0 < -kEdgeSlack || l1 < -kEdgeSlack || l2 < -kEdgeSlack)
                    {
                        continue;
                    }
                    patch.texels |= std::uint64_t{1} << ((y - cellY * kCell) * kCell + (x - cellX * kCell));
                    patch.position += _c[0].position * l0 + _c[1].position * l1 + _c[2].position * l2;
                    patch.normal += _c[0].normal * l0 + _c[1].normal * l1 + _c[2].normal * l2;
                    ++count;
                }
            }
            if (count == 0)
            {
                continue;
            }
            patch.position /= static_cast<float>(count);
            const float length = glm::length(patch.normal);
            patch.normal = length > 1e-6f ? patch.normal / length : Vector3(0.0f);
            _out.push_back(patch);
        }
    }
}
} // namespace

DirtMap::DirtMap(const engine::MeshData& _mesh, int _maskWidth, int _maskHeight)
    : width(std::max(_maskWidth, 0)), height(std::max(_maskHeight, 0))
{
    const size_t vertices = _mesh.positions.size();
    if (width == 0 || height == 0 || _mesh.uvs.size() != vertices)
    {
        return;
    }
    const bool hasNormals = _mesh.normals.size() == vertices;
    const Vector2 size(static_cast<float>(width), static_cast<float>(height));
    for (int t = 0; t < _mesh.triangleCount(); ++t)
    {
        Corner corners[3];
        bool valid = true;
        for (int k = 0; k < 3 && valid; ++k)
        {
            const std::uint32_t index = _mesh.indices[static_cast<size_t>(t) * 3 + static_cast<size_t>(k)];
            valid = index < vertices;
            if (valid)
            {
                corners[k] = {_mesh.positions[index], hasNormals ? _mesh.normals[index] : Vector3(0.0f),
                              _mesh.uvs[index] * size};
            }
        }
        if (valid)
        {
            AddTrianglePatches(corners, width, height, patchList);
        }
    }
}

bool DirtMap::HoldsDirt(const DirtPatch& _patch, const std::uint8_t* _mask) const
{
    if (!_mask)
    {
        return false;
    }
    std::uint64_t bits = _patch.texels;
    while (bits != 0)
    {
        const int bit = std::countr_zero(bits);
        bits &= bits - 1;
        const int x = _patch.cellX * kCell + bit % kCell;
        const int y = _patch.cellY * kCell + bit / kCell;
        if (_mask[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] != 0)
        {
            return true;
        }
    }
    return false;
}

} // namespace jetwash
