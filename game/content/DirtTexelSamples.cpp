/*
 * Rebuilds an object's mesh and dirt mask from its spec, then works out which point of the world
 * each mask texel covers. The constructor does all of this work: it goes through the triangles in
 * texture space and lets the nearest one claim each texel, filling arrays that share one
 * row-by-row texel index. At and Lattice only read those arrays, so a later change to the spec
 * needs a new object. Lattice thins the dirty texels by a stride and relies on At to drop those
 * that no triangle claimed.
 */
#include "game/content/DirtTexelSamples.h"

#include "game/content/DirtMaskRecipes.h"
#include "game/content/LevelGeometry.h"
#include "game/content/UvCoverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jetwash
{

namespace
{
using engine::Vector2;
using engine::Vector3;

// At 1.5 the reach also takes in a diagonal neighbour, whose centre is about 1.41 texels away.
constexpr float kRimTexels = 1.5f; // UvCoverage grows the used area by a texel

// Barycentric weights of _p in the texture-space triangle (a, b, c).
Vector3 Weights(const Vector2& _a, const Vector2& _b, const Vector2& _c, const Vector2& _p)
{
    const Vector2 ab = _b - _a;
    const Vector2 ac = _c - _a;
    const Vector2 ap = _p - _a;
    // Twice the signed area, so it divides out for either winding. It must not be zero; the
    // constructor skips near-zero areas before calling.
    const float det = ab.x * ac.y - ab.y * ac.x;
    const float wb = (ap.x * ac.y - ap.y * ac.x) / det;
    const float wc = (ab.x * ap.y - ab.y * ap.x) / det;
    return {1.0f - wb - wc, wb, wc};
}
} // namespace

DirtTexels::DirtTexels(const CleanableObjectSpec& _object)
{
    // 1. The mesh and the mask, as the game makes them.
    const engine::MeshData mesh = BuildModel(_object.model.recipe, _object.model.parameters).mesh;
    size = _object.dirtMask.size;
    const std::vector<std::uint8_t> coverage = UvCoverage(mesh, size, size);
    const DirtMask mask =
        MakeDirtMask(_object.dirtMask.recipe, size, _object.dirtMask.seed, _object.stainLevel, coverage);
    const size_t texels = static_cast<size_t>(size) * static_cast<size_t>(size);
    dirt.assign(mask.mask->data(), mask.mask->data() + texels);
    face.assign(texels, -1);
    placed.assign(texels, Vector3(0.0f));
    normals.assign(mesh.indices.size() / 3, Vector3(0.0f));
    // Distance from each texel to the triangle that holds it so far; starting at the maximum lets
    // the first triangle in reach claim it.
    std::vector<float> away(texels, std::numeric_limits<float>::max());

    // 2. Each triangle places the texels in and just round its texture area.
    const engine::Quaternion turn = engine::Euler(_object.model.rotation);
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    {
        const std::uint32_t ia = mesh.indices[i];
        const std::uint32_t ib = mesh.indices[i + 1];
        const std::uint32_t ic = mesh.indices[i + 2];
        const Vector2 a = mesh.uvs[ia] * static_cast<float>(size);
        const Vector2 b = mesh.uvs[ib] * static_cast<float>(size);
        const Vector2 c = mesh.uvs[ic] * static_cast<float>(size);
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        Vector3 normal =
            glm::cross(mesh.positions[ib] - mesh.positions[ia], mesh.positions[ic] - mesh.positions[ia]);
        // A triangle flat in texture space would divide by zero in Weights, and one flat in space
        // has no normal to normalize. Its normals entry stays zero, but no texel's face ever
        // points to it.
        if (std::fabs(area) < 1e-6f || glm::length(normal) < 1e-9f)
        {
            continue;
        }
        // Outwards as the vertex normals say, whichever way the corners turn.
        const Vector3 outwards = mesh.normals.size() == mesh.positions.size()
                                     ? mesh.normals[ia] + mesh.normals[ib] + mesh.normals[ic]
                                     : normal;
        normal = glm::normalize(glm::dot(normal, outwards) < 0.0f ? -normal : normal);
        normals[i / 3] = turn * normal;
        // Laid in the z = 0 plane so that the 3D closest-point routine works on texel coordinates.
        const WorldTriangle flat{{a, 0.0f}, {b, 0.0f}, {c, 0.0f}};
        const Vector2 low = glm::min(a, glm::min(b, c)) - kRimTexels;
        const Vector2 high = glm::max(a, glm::max(b, c)) + kRimTexels;
        // Bounds select texels by their centres: a lowest corner at x = 10.2 gives low.x = 8.7 and
        // x0 = ceil(8.2) = 9, whose centre 9.5 is the first inside.
        const int x0 = std::max(0, static_cast<int>(std::ceil(low.x - 0.5f)));
        const int y0 = std::max(0, static_cast<int>(std::ceil(low.y - 0.5f)));
        const int x1 = std::min(size - 1, static_cast<int>(std::floor(high.x - 0.5f)));
        const int y1 = std::min(size - 1, static_cast<int>(std::floor(high.y - 0.5f)));
        for (int y = y0; y <= y1; ++y)
        {
            for (int x = x0; x <= x1; ++x)
            {
                const Vector2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const Vector3 nearest = ClosestPointOnTriangle(flat, {centre, 0.0f});
                const float off = glm::length(Vector2(nearest) - centre);
                const size_t at = static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x);
                // On a tie the earlier triangle keeps the texel, so where texture areas overlap
                // the first in index order wins.
                if (off > kRimTexels || off >= away[at])
                {
                    continue;
                }
                // Weights are taken at the nearest point, not the centre, so a rim texel lands on
                // the triangle rather than beyond its edge.
                const Vector3 w = Weights(a, b, c, Vector2(nearest));
                const Vector3 local =
                    mesh.positions[ia] * w.x + mesh.positions[ib] * w.y + mesh.positions[ic] * w.z;
                away[at] = off;
                face[at] = static_cast<int>(i / 3);
                placed[at] = _object.model.position + turn * local;
            }
        }
    }
}

std::optional<DirtPoint> DirtTexels::At(int _x, int _y) const
{
    if (_x < 0 || _y < 0 || _x >= size || _y >= size)
    {
        return std::nullopt;
    }
    const size_t at = static_cast<size_t>(_y) * static_cast<size_t>(size) + static_cast<size_t>(_x);
    if (face[at] < 0)
    {
        return std::nullopt;
    }
    return DirtPoint{placed[at], normals[static_cast<size_t>(face[at])], _x, _y};
}

std::vector<DirtPoint> DirtTexels::Lattice(int _target) const
{
    const size_t dirty =
        static_cast<size_t>(std::count_if(dirt.begin(), dirt.end(), [](std::uint8_t _v) { return _v > 0; }));
    std::vector<DirtPoint> points;
    if (dirty == 0)
    {
        return points;
    }
    // One point per stride x stride block: 10000 dirty texels with a target of 100 give a stride
    // of 10. The root is cut down to a whole number, which leans towards more points, and a target
    // of zero or less counts as 1.
    const int stride =
        std::max(1, static_cast<int>(std::sqrt(static_cast<double>(dirty) / std::max(1, _target))));
    for (int y = stride / 2; y < size; y += stride)
    {
        for (int x = stride / 2; x < size; x += stride)
        {
            const std::optional<DirtPoint> point = At(x, y);
            if (point &&
                dirt[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] > 0)
            {
                points.push_back(*point);
            }
        }
    }
    return points;
}

} // namespace jetwash
