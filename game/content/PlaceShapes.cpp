/*
 * Builds indexed triangle meshes with normals and texture coordinates from a few dimensions. Sheet
 * samples a surface function on a grid, joins the samples into triangles and derives normals from
 * their winding. Tube, Ring and Torus only supply such functions, so the directions of s and t
 * decide which side faces out. FlatPolygon instead takes its normal from the caller and winds its
 * triangles to match.
 */
#include "game/content/PlaceShapes.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace jetwash::recipes
{

using engine::MeshData;
using engine::Vector2;
using engine::Vector3;

namespace
{
constexpr float kTurn = 6.2831853f;

// Vertex normals from the faces round each vertex, as the winding orients them.
void NormalsFromWinding(MeshData& _mesh)
{
    _mesh.normals.assign(_mesh.positions.size(), Vector3(0.0f));
    for (size_t i = 0; i + 2 < _mesh.indices.size(); i += 3)
    {
        const auto a = _mesh.indices[i], b = _mesh.indices[i + 1], c = _mesh.indices[i + 2];
        const Vector3 face =
            glm::cross(_mesh.positions[b] - _mesh.positions[a], _mesh.positions[c] - _mesh.positions[a]);
        // Left unnormalized, the cross product is twice the triangle's area long, so larger faces
        // weigh more in the sum.
        _mesh.normals[a] += face;
        _mesh.normals[b] += face;
        _mesh.normals[c] += face;
    }
    for (Vector3& normal : _mesh.normals)
    {
        // A vertex touched only by zero-area triangles sums to zero, which cannot be normalized,
        // so it points up.
        normal = glm::length(normal) > 1e-9f ? glm::normalize(normal) : Vector3(0.0f, 1.0f, 0.0f);
    }
}
} // namespace

MeshData Sheet(int _ns, int _nt, const std::function<Vector3(float, float)>& _at)
{
    // Counts below one become one, which also keeps the divisions below from dividing by zero.
    const int ns = std::max(1, _ns);
    const int nt = std::max(1, _nt);
    MeshData mesh;
    // Both ends are included, so a closed shape repeats its s = 0 positions at s = 1 as separate
    // vertices, letting u reach 1 without wrapping back.
    for (int j = 0; j <= nt; ++j)
    {
        for (int i = 0; i <= ns; ++i)
        {
            const float s = static_cast<float>(i) / static_cast<float>(ns);
            const float t = static_cast<float>(j) / static_cast<float>(nt);
            mesh.positions.push_back(_at(s, t));
            mesh.uvs.push_back({s, t});
        }
    }
    for (int j = 0; j < nt; ++j)
    {
        for (int i = 0; i < ns; ++i)
        {
            // With ns = 2 a row holds 3 vertices, so cell i = 1, j = 0 gives a = 1, b = 2, c = 5,
            // d = 4. Both triangles face along cross(s direction, t direction).
            const auto a = static_cast<std::uint32_t>(j * (ns + 1) + i);
            const auto b = a + 1;
            const auto c = a + static_cast<std::uint32_t>(ns) + 2;
            const auto d = a + static_cast<std::uint32_t>(ns) + 1;
            mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
        }
    }
    NormalsFromWinding(mesh);
    return mesh;
}

MeshData FlatPolygon(const std::vector<Vector3>& _points, const Vector3& _normal)
{
    MeshData mesh;
    const Vector3 n = glm::normalize(_normal);
    // Two axes in the polygon's plane to lay its texture coordinates along.
    const Vector3 helper = std::fabs(n.y) > 0.9f ? Vector3(1.0f, 0.0f, 0.0f) : Vector3(0.0f, 1.0f, 0.0f);
    // The helper switches for steep normals because a parallel one would give a zero cross
    // product. For n = +Y, across is +Z and up is +X.
    const Vector3 across = glm::normalize(glm::cross(helper, n));
    const Vector3 up = glm::cross(n, across);
    Vector2 low(1e9f), high(-1e9f);
    for (const Vector3& p : _points)
    {
        const Vector2 flat(glm::dot(p, across), glm::dot(p, up));
        low = glm::min(low, flat);
        high = glm::max(high, flat);
    }
    // The floor avoids dividing by zero when the points have no extent along an axis.
    const Vector2 span = glm::max(high - low, Vector2(1e-6f));
    for (const Vector3& p : _points)
    {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.uvs.push_back((Vector2(glm::dot(p, across), glm::dot(p, up)) - low) / span);
    }
    // Fans out from point 0, which suits convex outlines; fewer than three points give no
    // triangles. The order is swapped wherever it would face against n, so points may run either
    // way round.
    for (std::uint32_t k = 1; k + 1 < _points.size(); ++k)
    {
        const Vector3 face = glm::cross(_points[k] - _points[0], _points[k + 1] - _points[0]);
        if (glm::dot(face, n) >= 0.0f)
        {
            mesh.indices.insert(mesh.indices.end(), {0u, k, k + 1});
        }
        else
        {
            mesh.indices.insert(mesh.indices.end(), {0u, k + 1, k});
        }
    }
    return mesh;
}

MeshData Tube(float _radius0, float _radius1, float _height, int _segments)
{
    // s round (towards +X from +Z), t up: cross(round, up) points out.
    return Sheet(_segments, 1,
                 [=](float _s, float _t)
                 {
                     const float angle = _s * kTurn;
                     const float r = _radius0 + (_radius1 - _radius0) * _t;
                     return Vector3(r * std::sin(angle), _height * _t, r * std::cos(angle));
                 });
}

MeshData Ring(float _inner, float _outer, int _segments)
{
    // s round, t inwards: cross(round, inwards) points up.
    return Sheet(_segments, 1,
                 [=](float _s, float _t)
                 {
                     const float angle = _s * kTurn;
                     const float r = _outer + (_inner - _outer) * _t;
                     return Vector3(r * std::sin(angle), 0.0f, r * std::cos(angle));
                 });
}

MeshData Torus(float _major, float _minor, int _segments, int _sides)
{
    // The ring lies in the XY plane around Z, unlike Tube and Ring, which turn around Y. At s = t
    // = 0, s runs along +Y and t along +Z, so the normal is +X, outwards.
    return Sheet(_segments, _sides,
                 [=](float _s, float _t)
                 {
                     const float theta = _s * kTurn;
                     const float phi = _t * kTurn;
                     const float r = _major + _minor * std::cos(phi);
                     return Vector3(r * std::cos(theta), r * std::sin(theta), _minor * std::sin(phi));
                 });
}

} // namespace jetwash::recipes
