/*
 * Spreads sample points over a mesh by mask area. SampleDirtTexels first collects the usable
 * triangles and their total texel area, since the spacing depends on that total, then splits each
 * triangle evenly and turns every small centroid into a position, a normal and, through TexelOf, a
 * mask texel.
 */
#include "DirtSamples.h"

#include <algorithm>
#include <cmath>

namespace jetwash
{

namespace
{
using engine::Vector2;
using engine::Vector3;

struct Triangle
{
    Vector3 p[3];
    Vector2 uv[3];
    float texels = 0.0f; // area on the mask
};

float TexelArea(const Triangle& _t, int _w, int _h)
{
    // Edges are scaled to texels before the cross product. Corners (0,0), (0.5,0) and (0,0.5) on a
    // 256 x 256 mask give edges of 128, hence 8192 texels.
    const Vector2 a = (_t.uv[1] - _t.uv[0]) * Vector2(static_cast<float>(_w), static_cast<float>(_h));
    const Vector2 b = (_t.uv[2] - _t.uv[0]) * Vector2(static_cast<float>(_w), static_cast<float>(_h));
    return std::abs(a.x * b.y - a.y * b.x) * 0.5f;
}
} // namespace

void TexelOf(engine::Vector2 _uv, int _maskWidth, int _maskHeight, int& _x, int& _y)
{
    // A coordinate of 1.0 on a width of 256 gives 256 and is clamped to 255. The inner max keeps
    // the clamp's bounds in order for an empty mask.
    _x = std::clamp(static_cast<int>(_uv.x * static_cast<float>(_maskWidth)), 0, std::max(_maskWidth - 1, 0));
    _y = std::clamp(static_cast<int>(_uv.y * static_cast<float>(_maskHeight)), 0,
                    std::max(_maskHeight - 1, 0));
}

std::vector<DirtSample> SampleDirtTexels(const engine::MeshData& _mesh, int _maskWidth, int _maskHeight,
                                         float _cellTexels, int _maxSamples)
{
    std::vector<Triangle> triangles;
    float totalTexels = 0.0f;
    // Without one texture coordinate per vertex the loop does not run and the result is empty.
    const bool hasUv = _mesh.uvs.size() == _mesh.positions.size();
    for (int t = 0; hasUv && t < _mesh.triangleCount(); ++t)
    {
        Triangle triangle;
        bool valid = true;
        for (int k = 0; k < 3; ++k)
        {
            const std::uint32_t index = _mesh.indices[static_cast<size_t>(t * 3 + k)];
            // Once an index is out of range, valid stays false and the triangle is dropped.
            valid = valid && index < _mesh.positions.size();
            if (valid)
            {
                triangle.p[k] = _mesh.positions[index];
                triangle.uv[k] = _mesh.uvs[index];
            }
        }
        const float spaceArea =
            valid ? glm::length(glm::cross(triangle.p[1] - triangle.p[0], triangle.p[2] - triangle.p[0]))
                  : 0.0f;
        triangle.texels = valid ? TexelArea(triangle, _maskWidth, _maskHeight) : 0.0f;
        if (spaceArea > 1e-9f && triangle.texels > 1e-6f)
        {
            totalTexels += triangle.texels;
            triangles.push_back(triangle);
        }
    }
    // For 100000 texels in total and at most 500 samples the cell becomes at least 200. Rounding
    // up per triangle can still pass the maximum somewhat.
    const float cell =
        std::max({_cellTexels, 1.0f, totalTexels / static_cast<float>(std::max(_maxSamples, 1))});
    std::vector<DirtSample> samples;
    for (const Triangle& triangle : triangles)
    {
        const Vector3 normal =
            glm::normalize(glm::cross(triangle.p[1] - triangle.p[0], triangle.p[2] - triangle.p[0]));
        // k subdivisions per edge make k² small triangles; each gives its centroid.
        const int k = std::max(1, static_cast<int>(std::ceil(std::sqrt(triangle.texels / cell))));
        // A triangle of 900 texels with a cell of 100 has k = 3 and yields 9 samples, 6 upright
        // and 3 inverted.
        for (int i = 0; i < k; ++i)
        {
            for (int j = 0; i + j < k; ++j)
            {
                // The upright small triangle (i, j), and the inverted one beside it when there is room.
                const float inv = 1.0f / static_cast<float>(k);
                const Vector2 centres[2] = {
                    Vector2(static_cast<float>(i) + 1.0f / 3.0f, static_cast<float>(j) + 1.0f / 3.0f) * inv,
                    Vector2(static_cast<float>(i) + 2.0f / 3.0f, static_cast<float>(j) + 2.0f / 3.0f) * inv};
                for (int c = 0; c < (i + j + 1 < k ? 2 : 1); ++c)
                {
                    const float b1 = centres[c].x;
                    const float b2 = centres[c].y;
                    // The three weights add up to 1, which keeps the point on the triangle.
                    const float b0 = 1.0f - b1 - b2;
                    DirtSample sample;
                    sample.position = triangle.p[0] * b0 + triangle.p[1] * b1 + triangle.p[2] * b2;
                    sample.normal = normal;
                    const Vector2 uv = triangle.uv[0] * b0 + triangle.uv[1] * b1 + triangle.uv[2] * b2;
                    TexelOf(uv, _maskWidth, _maskHeight, sample.texelX, sample.texelY);
                    samples.push_back(sample);
                }
            }
        }
    }
    return samples;
}

} // namespace jetwash
