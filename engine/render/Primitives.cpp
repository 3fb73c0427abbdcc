/*
 * Builds boxes, planes, cylinders, spheres and capsules as indexed triangles centred on the
 * origin, with a normal and a texture coordinate per vertex. Round walls are given as a profile
 * from bottom to top that AddLathe sweeps around Y; flat sides come from AddFace and AddDisc. The
 * helpers append to one MeshData and number their triangles from the vertices already in it, so
 * shapes can be combined. Box and Cylinder give each side its own cell of the unit square, while
 * the other shapes spread one sheet over all of it.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine
{
namespace Primitives
{

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
// Keeps neighbouring layout cells apart so that bilinear sampling does not bleed across.
constexpr float kCellPadding = 0.01f;

std::uint32_t AddVertex(MeshData& _mesh, const Vector3& _position, const Vector3& _normal, const Vector2& _uv)
{
    _mesh.positions.push_back(_position);
    _mesh.normals.push_back(_normal);
    _mesh.uvs.push_back(_uv);
    return static_cast<std::uint32_t>(_mesh.positions.size() - 1);
}

// Callers pass the corners counter-clockwise as seen from outside, so that cross(_b - _a, _c - _a)
// agrees with the vertex normals.
void AddTriangle(MeshData& _mesh, std::uint32_t _a, std::uint32_t _b, std::uint32_t _c)
{
    _mesh.indices.insert(_mesh.indices.end(), {_a, _b, _c});
}

// A quad face: centre, half-extent axes with cross(_u, _v) along the normal, and its cell.
void AddFace(MeshData& _mesh, const Vector3& _center, const Vector3& _u, const Vector3& _v,
             const Vector2& _uvMin, const Vector2& _uvMax)
{
    const Vector3 normal = glm::normalize(glm::cross(_u, _v));
    // Each face gets four vertices of its own, because sharing them with a neighbour would force
    // one normal on both and lose the hard edge.
    const auto a = AddVertex(_mesh, _center - _u - _v, normal, {_uvMin.x, _uvMin.y});
    const auto b = AddVertex(_mesh, _center + _u - _v, normal, {_uvMax.x, _uvMin.y});
    const auto c = AddVertex(_mesh, _center + _u + _v, normal, {_uvMax.x, _uvMax.y});
    const auto d = AddVertex(_mesh, _center - _u + _v, normal, {_uvMin.x, _uvMax.y});
    AddTriangle(_mesh, a, b, c);
    AddTriangle(_mesh, a, c, d);
}

// Rows of vertices around Y, each row a ring at (height, radius) with its own normal; v goes
// with the row. Triangles between rows, dropping those that collapse at a pole.
struct ProfilePoint
{
    float y;
    float radius;
    Vector2 normal; // (radial, y)
    float v;
};

void AddLathe(MeshData& _mesh, const std::vector<ProfilePoint>& _profile, int _segments, float _uMin,
              float _uMax)
{
    const auto base = static_cast<std::uint32_t>(_mesh.positions.size());
    // One column more than segments: the last lies where the first does but carries _uMax instead
    // of _uMin, so the texture does not run backwards across the closing segment.
    const int columns = _segments + 1;
    for (const ProfilePoint& p : _profile)
    {
        for (int i = 0; i <= _segments; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(_segments);
            const float angle = t * 2.0f * kPi;
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            const Vector3 position(c * p.radius, p.y, s * p.radius);
            // The radial part of the profile normal turns with the angle while the y part stays.
            const Vector3 normal = glm::normalize(Vector3(c * p.normal.x, p.normal.y, s * p.normal.x));
            AddVertex(_mesh, position, normal, {_uMin + (_uMax - _uMin) * t, p.v});
        }
    }
    for (size_t row = 0; row + 1 < _profile.size(); ++row)
    {
        for (int i = 0; i < _segments; ++i)
        {
            const auto a = base + static_cast<std::uint32_t>(row * static_cast<size_t>(columns) +
                                                             static_cast<size_t>(i));
            const auto b = a + 1;
            const auto c = a + static_cast<std::uint32_t>(columns);
            const auto d = c + 1;
            // Going up the profile with the angle growing from +X towards +Z; this order
            // makes cross(b - a, c - a) point outwards.
            if (_profile[row].radius > 0.0f)
            {
                // At angle 0, a to c runs along +Y and a to b roughly along +Z, and Y x Z = +X,
                // which is outwards. This triangle has its a-b edge on the lower row, so it has no
                // area when that row is a pole.
                AddTriangle(_mesh, a, c, b);
            }
            if (_profile[row + 1].radius > 0.0f)
            {
                // Here the c-d edge lies on the upper row, so that row's radius decides. A sphere
                // with 4 segments and 2 rings thus gets 4 triangles per row, 8 in all, instead of
                // 16.
                AddTriangle(_mesh, b, c, d);
            }
        }
    }
}

// A flat disc facing up (+1) or down (-1) at height _y, inscribed in its layout cell.
void AddDisc(MeshData& _mesh, float _y, float _radius, float _facing, int _segments, const Vector2& _cellMin,
             const Vector2& _cellMax)
{
    const Vector2 center = (_cellMin + _cellMax) * 0.5f;
    // Half the shorter side of the cell, so the disc stays a circle in texture space.
    const float uvRadius = std::min(_cellMax.x - _cellMin.x, _cellMax.y - _cellMin.y) * 0.5f;
    const Vector3 normal(0.0f, _facing, 0.0f);
    const auto middle = AddVertex(_mesh, {0.0f, _y, 0.0f}, normal, center);
    for (int i = 0; i <= _segments; ++i)
    {
        const float angle = static_cast<float>(i) / static_cast<float>(_segments) * 2.0f * kPi;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // Turning v around for the lower disc gives both discs the same texture handedness when
        // seen from outside.
        AddVertex(_mesh, {c * _radius, _y, s * _radius}, normal, center + Vector2(c, s * _facing) * uvRadius);
    }
    for (int i = 0; i < _segments; ++i)
    {
        // The rim starts right after the middle vertex and repeats its first point at the end, so
        // a + 1 needs no wrap-around.
        const auto a = middle + 1 + static_cast<std::uint32_t>(i);
        if (_facing > 0.0f)
        {
            AddTriangle(_mesh, middle, a + 1, a);
        }
        else
        {
            AddTriangle(_mesh, middle, a, a + 1);
        }
    }
}

Vector2 Pad(const Vector2& _v, float _sign)
{
    // Moves both coordinates: +1 shifts a cell's lower corner inwards, -1 its upper corner.
    return _v + Vector2(kCellPadding * _sign);
}
} // namespace

MeshData Box(const Vector3& _size)
{
    MeshData mesh;
    const Vector3 h = glm::abs(_size) * 0.5f;
    const float third = 1.0f / 3.0f;
    // The six faces fill a grid of 3 columns and 2 rows; column 2, row 1 covers about (0.677,
    // 0.51) to (0.99, 0.99) after padding.
    auto cell = [&](int _column, int _row, Vector2& _min, Vector2& _max)
    {
        _min = Pad(Vector2(static_cast<float>(_column) * third, static_cast<float>(_row) * 0.5f), 1.0f);
        _max =
            Pad(Vector2(static_cast<float>(_column + 1) * third, static_cast<float>(_row + 1) * 0.5f), -1.0f);
    };
    struct FaceSpec
    {
        Vector3 normal;
        Vector3 up;
        int column;
        int row;
    };
    const FaceSpec faces[6] = {
        {{1, 0, 0}, {0, 1, 0}, 0, 1},  {{-1, 0, 0}, {0, 1, 0}, 1, 1}, {{0, 1, 0}, {0, 0, 1}, 2, 1},
        {{0, -1, 0}, {0, 0, 1}, 0, 0}, {{0, 0, 1}, {0, 1, 0}, 1, 0},  {{0, 0, -1}, {0, 1, 0}, 2, 0},
    };
    for (const FaceSpec& f : faces)
    {
        // With u = up x normal, cross(u, up) gives the normal back, as AddFace requires.
        const Vector3 u = glm::cross(f.up, f.normal);
        Vector2 uvMin;
        Vector2 uvMax;
        cell(f.column, f.row, uvMin, uvMax);
        // The axes are unit vectors, so multiplying by h per component picks the half extent along
        // each one and keeps its sign.
        AddFace(mesh, f.normal * h, u * h, f.up * h, uvMin, uvMax);
    }
    return mesh;
}

MeshData Plane(const Vector2& _size, int _segments)
{
    MeshData mesh;
    // At least one cell, and at most 257 x 257 vertices.
    const int n = std::clamp(_segments, 1, 256);
    for (int j = 0; j <= n; ++j)
    {
        for (int i = 0; i <= n; ++i)
        {
            const float u = static_cast<float>(i) / static_cast<float>(n);
            const float v = static_cast<float>(j) / static_cast<float>(n);
            AddVertex(mesh, {(u - 0.5f) * _size.x, 0.0f, (v - 0.5f) * _size.y}, {0.0f, 1.0f, 0.0f}, {u, v});
        }
    }
    for (int j = 0; j < n; ++j)
    {
        for (int i = 0; i < n; ++i)
        {
            // Vertices lie row by row, n + 1 to a row. For n = 2, the cell i = 1, j = 1 has a = 4,
            // b = 5, c = 7, d = 8.
            const auto a = static_cast<std::uint32_t>(j * (n + 1) + i);
            const auto b = a + 1;
            const auto c = a + static_cast<std::uint32_t>(n + 1);
            const auto d = c + 1;
            // a to c is +Z and a to b is +X, and Z x X = +Y, so the plane faces up.
            AddTriangle(mesh, a, c, b);
            AddTriangle(mesh, b, c, d);
        }
    }
    return mesh;
}

MeshData Cylinder(float _radius, float _height, int _segments)
{
    MeshData mesh;
    const int n = std::clamp(_segments, 3, 512);
    const float r = std::fabs(_radius);
    const float half = std::fabs(_height) * 0.5f;
    // The wall takes the layout above v = 1/3; the two discs share the strip below, bottom disc on
    // the left and top disc on the right.
    const float split = 1.0f / 3.0f;
    AddLathe(mesh,
             {{-half, r, {1.0f, 0.0f}, split + kCellPadding}, {half, r, {1.0f, 0.0f}, 1.0f - kCellPadding}},
             n, kCellPadding, 1.0f - kCellPadding);
    // The discs add their own rim vertices with vertical normals, which keeps the edge to the wall
    // sharp.
    AddDisc(mesh, -half, r, -1.0f, n, Pad({0.0f, 0.0f}, 1.0f), Pad({0.5f, split}, -1.0f));
    AddDisc(mesh, half, r, 1.0f, n, Pad({0.5f, 0.0f}, 1.0f), Pad({1.0f, split}, -1.0f));
    return mesh;
}

MeshData Sphere(float _radius, int _segments, int _rings)
{
    MeshData mesh;
    const int n = std::clamp(_segments, 3, 512);
    const int m = std::clamp(_rings, 2, 512);
    const float r = std::fabs(_radius);
    std::vector<ProfilePoint> profile;
    for (int j = 0; j <= m; ++j)
    {
        const float t = static_cast<float>(j) / static_cast<float>(m);
        // Runs from -90 degrees at the bottom pole to +90 at the top; 4 rings give -90, -45, 0, 45
        // and 90, with v = t from 0 to 1.
        const float angle = -0.5f * kPi + t * kPi;
        // The cosine is rounded at the poles, so the radius is set to exactly 0, which closes the
        // tip and meets AddLathe's pole test.
        const float radial = (j == 0 || j == m) ? 0.0f : std::cos(angle);
        profile.push_back({std::sin(angle) * r, radial * r, {std::cos(angle), std::sin(angle)}, t});
    }
    AddLathe(mesh, profile, n, 0.0f, 1.0f);
    return mesh;
}

MeshData Capsule(float _radius, float _height, int _segments, int _rings)
{
    MeshData mesh;
    const int n = std::clamp(_segments, 3, 512);
    const int m = std::clamp(_rings, 1, 256);
    const float r = std::fabs(_radius);
    // The height includes both caps; anything shorter than the diameter becomes a sphere of the
    // given radius.
    const float half = std::max(std::fabs(_height) * 0.5f, r);
    const float straight = half - r; // half the length of the cylindrical middle
    const float capArc = 0.5f * kPi * r;
    // Length of the outline from pole to pole. v is the share of it already covered, so the
    // texture is not stretched differently on caps and middle. Radius 0.5 and height 2 give
    // straight = 0.5 and total of about 2.571, with the middle between v = 0.31 and 0.69.
    const float total = 2.0f * capArc + 2.0f * straight;
    std::vector<ProfilePoint> profile;
    auto arcPoint = [&](float _angle, float _centerY, float _distance)
    {
        const float radial = std::cos(_angle);
        // The last entry avoids dividing by zero when radius and height are both 0.
        profile.push_back({_centerY + std::sin(_angle) * r,
                           std::fabs(radial) < 1e-6f ? 0.0f : radial * r,
                           {radial, std::sin(_angle)},
                           total > 0.0f ? std::clamp(_distance / total, 0.0f, 1.0f) : 0.0f});
    };
    for (int j = 0; j <= m; ++j)
    {
        const float t = static_cast<float>(j) / static_cast<float>(m);
        // The lower cap rises from its pole to the equator, around a centre at -straight.
        arcPoint(-0.5f * kPi + t * 0.5f * kPi, -straight, t * capArc);
    }
    if (straight > 0.0f)
    {
        // The first ring of the top cap closes the straight middle.
        for (int j = 0; j <= m; ++j)
        {
            const float t = static_cast<float>(j) / static_cast<float>(m);
            arcPoint(t * 0.5f * kPi, straight, capArc + 2.0f * straight + t * capArc);
        }
    }
    else
    {
        // Starts at 1 because the lower cap already ended on this equator ring; a second copy
        // would add a band of triangles without height, which AddLathe drops only at poles.
        for (int j = 1; j <= m; ++j)
        {
            const float t = static_cast<float>(j) / static_cast<float>(m);
            arcPoint(t * 0.5f * kPi, 0.0f, capArc + t * capArc);
        }
    }
    profile.front().radius = 0.0f;
    profile.back().radius = 0.0f;
    AddLathe(mesh, profile, n, 0.0f, 1.0f);
    return mesh;
}

} // namespace Primitives
} // namespace engine
