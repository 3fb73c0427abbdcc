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

struct Accumulator
{
    std::uint64_t texels = 0;
    float sumX = 0.0f; // of the covered texels' centres, in texels
    float sumY = 0.0f;
    int count = 0;
};

struct Affine
{
    float c;
    float bx;
    float by;
    float overBx = 0.0f; // 1 / bx, or 0 when the weight does not change along a row
};

// The patches of one triangle. Row by row over its box in texel space, the texels whose centres
// lie inside form one run (the triangle is convex); a run's part in each cell adds its texels
// to the cell's bits and count and its length times its middle to the cell's sum of centres.
// Cost: a few operations per row and cell, not per texel.
void AddTrianglePatches(const Corner (&_c)[3], int _width, int _height, std::vector<Accumulator>& _cells,
                        std::vector<DirtPatch>& _out)
{
    const Vector2 e1 = _c[1].texel - _c[0].texel;
    const Vector2 e2 = _c[2].texel - _c[0].texel;
    const float area2 = Cross(e1, e2);
    if (!(std::fabs(area2) > 1e-9f) || !std::isfinite(area2))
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
    if (firstX > lastX || firstY > lastY)
    {
        return;
    }
    constexpr int kCell = DirtMap::kCell;
    const int cellX0 = firstX / kCell;
    const int cellY0 = firstY / kCell;
    const int columns = lastX / kCell - cellX0 + 1;
    const int rows = lastY / kCell - cellY0 + 1;
    _cells.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), Accumulator{});

    // Each weight as an affine function of the texel-space point: c + bx * x + by * y.
    const Vector2 a = _c[0].texel;
    Affine weight[3];
    weight[1] = {(a.y * e2.x - a.x * e2.y) / area2, e2.y / area2, -e2.x / area2};
    weight[2] = {(a.x * e1.y - a.y * e1.x) / area2, -e1.y / area2, e1.x / area2};
    weight[0] = {1.0f - weight[1].c - weight[2].c, -weight[1].bx - weight[2].bx,
                 -weight[1].by - weight[2].by};
    for (Affine& w : weight)
    {
        w.overBx = std::fabs(w.bx) < 1e-12f ? 0.0f : 1.0f / w.bx;
    }
    const float low = static_cast<float>(firstX) - 1.0f;
    const float high = static_cast<float>(lastX) + 1.0f;
    for (int y = firstY; y <= lastY; ++y)
    {
        // 1. The run of centres inside: every weight at least -kEdgeSlack.
        const float v = static_cast<float>(y) + 0.5f;
        float from = low;
        float to = high;
        for (const Affine& w : weight)
        {
            const float along = w.c + w.by * v; // the weight at x = 0 on this row
            if (w.overBx == 0.0f)
            {
                from = along < -kEdgeSlack ? high + 1.0f : from; // constant along the row
                continue;
            }
            const float edge = (-kEdgeSlack - along) * w.overBx;
            from = w.bx > 0.0f ? std::max(from, edge) : from;
            to = w.bx < 0.0f ? std::min(to, edge) : to;
        }
        const int x0 =
            std::max(firstX, static_cast<int>(std::ceil(std::clamp(from, low, high + 1.0f) - 0.5f)));
        const int x1 = std::min(lastX, static_cast<int>(std::floor(std::clamp(to, low, high) - 0.5f)));

        // 2. Its part in each cell: the texels' bits, count and the sum of their centres.
        for (int x = x0; x <= x1;)
        {
            const int cellX = x / kCell;
            const int end = std::min(x1, cellX * kCell + kCell - 1);
            const int length = end - x + 1;
            Accumulator& cell =
                _cells[static_cast<size_t>((y / kCell - cellY0) * columns + (cellX - cellX0))];
            cell.texels |= ((std::uint64_t{1} << length) - 1) << ((y % kCell) * kCell + (x % kCell));
            const float n = static_cast<float>(length);
            cell.sumX += n * ((static_cast<float>(x) + static_cast<float>(end)) * 0.5f + 0.5f);
            cell.sumY += n * v;
            cell.count += length;
            x = end + 1;
        }
    }

    // 3. One patch per cell it covers.
    for (int r = 0; r < rows; ++r)
    {
        for (int c = 0; c < columns; ++c)
        {
            const Accumulator& cell = _cells[static_cast<size_t>(r * columns + c)];
            if (cell.count == 0)
            {
                continue;
            }
            DirtPatch patch;
            patch.texels = cell.texels;
            patch.cellX = cellX0 + c;
            patch.cellY = cellY0 + r;
            // The surface is affine over the triangle: the mean of its texels' points is the
            // point at the mean of their centres.
            const float x = cell.sumX / static_cast<float>(cell.count);
            const float y = cell.sumY / static_cast<float>(cell.count);
            Vector3 normal(0.0f);
            for (int i = 0; i < 3; ++i)
            {
                const float w = weight[i].c + weight[i].bx * x + weight[i].by * y;
                patch.position += _c[i].position * w;
                normal += _c[i].normal * w;
            }
            const float length = glm::length(normal);
            patch.normal = length > 1e-6f ? normal / length : Vector3(0.0f);
            _out.push_back(patch);
        }
    }
}
} // namespace

DirtMap::DirtMap(int _maskWidth, int _maskHeight)
    : width(std::max(_maskWidth, 0)), height(std::max(_maskHeight, 0))
{
}

DirtMap::DirtMap(const engine::MeshData& _mesh, int _maskWidth, int _maskHeight)
    : DirtMap(_maskWidth, _maskHeight)
{
    MapTriangles(_mesh, 0, _mesh.triangleCount());
}

int DirtMap::MapTriangles(const engine::MeshData& _mesh, int _first, int _count)
{
    const int end = std::clamp(_first + std::max(_count, 0), 0, _mesh.triangleCount());
    const size_t vertices = _mesh.positions.size();
    if (width == 0 || height == 0 || _mesh.uvs.size() != vertices)
    {
        return _mesh.triangleCount(); // nothing of it can be mapped
    }
    const bool hasNormals = _mesh.normals.size() == vertices;
    const Vector2 size(static_cast<float>(width), static_cast<float>(height));
    std::vector<Accumulator> cells; // one triangle's, reused
    for (int t = std::max(_first, 0); t < end; ++t)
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
            AddTrianglePatches(corners, width, height, cells, patchList);
        }
    }
    return end;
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
