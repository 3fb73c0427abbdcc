/*
 * Bakes placed meshes into one mesh with a shared texture atlas. MergeMeshes first measures each
 * part and lets PackAtlas assign the rectangles, then appends the parts in input order, moving
 * positions, normals and coordinates into their final spaces. PackAtlas finds its scale by running
 * TryPack repeatedly.
 */
#include "engine/render/MeshMerge.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine
{

namespace
{
// Measured after the transform, so a part scaled by 2 counts four times its area and gets twice
// the atlas side.
float SurfaceArea(const MeshData& _mesh, const Matrix4& _transform)
{
    float area = 0.0f;
    for (size_t i = 0; i + 2 < _mesh.indices.size(); i += 3)
    {
        const auto at = [&](size_t _k)
        {
            return Vector3(_transform * Vector4(_mesh.positions[_mesh.indices[i + _k]], 1.0f));
        };
        area += 0.5f * glm::length(glm::cross(at(1) - at(0), at(2) - at(0)));
    }
    return area;
}

// Shelf packing at a given scale; false if it does not fit in the unit square.
bool TryPack(const std::vector<Vector2>& _sizes, const std::vector<size_t>& _order, float _scale,
             float _padding, std::vector<Vector4>& _out)
{
    // x and y are the lower-left corner of the next rectangle; shelf is the tallest one in the
    // current row and sets how far up the next row starts.
    float x = _padding;
    float y = _padding;
    float shelf = 0.0f;
    for (size_t index : _order)
    {
        const Vector2 size = _sizes[index] * _scale;
        // The second test keeps a part that is already first in its row from opening another row,
        // which would give it no more width.
        if (x + size.x + _padding > 1.0f && x > _padding)
        {
            x = _padding;
            y += shelf + _padding;
            shelf = 0.0f;
        }
        // The small tolerance lets a part that fills the square exactly pass despite rounding.
        if (x + size.x + _padding > 1.0f + 1e-6f || y + size.y + _padding > 1.0f + 1e-6f)
        {
            return false;
        }
        _out[index] = Vector4(x, y, size.x, size.y);
        x += size.x + _padding;
        shelf = std::max(shelf, size.y);
    }
    return true;
}
} // namespace

std::vector<Vector4> PackAtlas(const std::vector<Vector2>& _sizes, float _padding)
{
    std::vector<Vector4> rects(_sizes.size(), Vector4(0.0f));
    if (_sizes.empty())
    {
        return rects;
    }
    // The cap guarantees that scale 0 packs: n parts in one row then need only (n + 1) gaps of at
    // most 0.25 / n, no more than 0.5 in total.
    const float padding = std::clamp(_padding, 0.0f, 0.25f / static_cast<float>(_sizes.size()));
    std::vector<Vector2> sizes;
    for (const Vector2& s : _sizes)
    {
        const bool valid = std::isfinite(s.x) && std::isfinite(s.y) && s.x > 0.0f && s.y > 0.0f;
        // An unusable size becomes a tiny square, so each input still gets a rectangle and largest
        // stays above 0 for the division below.
        sizes.push_back(valid ? s : Vector2(1e-3f));
    }
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Tallest first, so the first part of a row sets its height and little space is lost above the
    // others.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t _a, size_t _b) { return sizes[_a].y > sizes[_b].y; });

    // The largest scale at which the rows still fit: bisect between one that surely fits
    // (every part in one column of tiny cells) and one that surely does not.
    float largest = 0.0f;
    for (const Vector2& s : sizes)
    {
        largest = std::max({largest, s.x, s.y});
    }
    float low = 0.0f;
    float high = 1.0f / largest;
    std::vector<Vector4> attempt(sizes.size());
    // Three unit squares with padding 0.01 settle near scale 0.485: two in the first row at x =
    // 0.01 and 0.505, the third above at y = 0.505.
    for (int i = 0; i < 40; ++i)
    {
        const float mid = 0.5f * (low + high);
        if (TryPack(sizes, order, mid, padding, attempt))
        {
            low = mid;
        }
        else
        {
            high = mid;
        }
    }
    // A failed last try leaves attempt partly overwritten, so the rectangles are laid out again at
    // low, a scale known to fit.
    TryPack(sizes, order, low, padding, rects);
    return rects;
}

MergedMesh MergeMeshes(const std::vector<MeshPart>& _parts, float _padding)
{
    MergedMesh merged;
    std::vector<Vector2> sizes;
    for (const MeshPart& part : _parts)
    {
        // The floor gives a part without area a side of 0.0001 instead of 0.
        const float side = std::sqrt(std::max(SurfaceArea(part.mesh, part.transform), 1e-8f));
        sizes.emplace_back(side, side);
    }
    merged.atlasRects = PackAtlas(sizes, _padding);
    for (size_t p = 0; p < _parts.size(); ++p)
    {
        const MeshData& mesh = _parts[p].mesh;
        const Matrix4& m = _parts[p].transform;
        // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1,
        // 1), the normal (1, 1, 0) turns into (0.5, 1, 0) before it is normalised.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
        const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
        const Vector4 rect = merged.atlasRects[p];
        // Taken before this part's vertices are added, since its indices count from its own first
        // vertex.
        const auto base = static_cast<std::uint32_t>(merged.mesh.positions.size());
        for (size_t v = 0; v < mesh.positions.size(); ++v)
        {
            merged.mesh.positions.push_back(Vector3(m * Vector4(mesh.positions[v], 1.0f)));
            const Vector3 n = v < mesh.normals.size() ? normalMatrix * mesh.normals[v] : Vector3(0, 1, 0);
            merged.mesh.normals.push_back(glm::length(n) > 0.0f ? glm::normalize(n) : Vector3(0, 1, 0));
            // Coordinates outside the unit square would land in another part's rectangle, so
            // tiling is cut off at the edge.
            const Vector2 uv = v < mesh.uvs.size() ? glm::clamp(mesh.uvs[v], 0.0f, 1.0f) : Vector2(0.0f);
            merged.mesh.uvs.push_back(Vector2(rect.x, rect.y) + uv * Vector2(rect.z, rect.w));
        }
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        {
            const std::uint32_t a = mesh.indices[i];
            const std::uint32_t b = mesh.indices[i + 1];
            const std::uint32_t c = mesh.indices[i + 2];
            if (a >= mesh.positions.size() || b >= mesh.positions.size() || c >= mesh.positions.size())
            {
                continue;
            }
            // A mirroring matrix turns the triangle inside out; swap two corners back.
            if (mirrored)
            {
                merged.mesh.indices.insert(merged.mesh.indices.end(), {base + a, base + c, base + b});
            }
            else
            {
                merged.mesh.indices.insert(merged.mesh.indices.end(), {base + a, base + b, base + c});
            }
        }
    }
    return merged;
}

} // namespace engine
