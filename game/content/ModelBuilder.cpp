/*
 * Collects shapes as pieces and joins them into one mesh whose texture coordinates share an atlas.
 * Quad and Mesh hand their shape to Add with a size in metres, Block works through Quad and Wheel
 * through Mesh, and Add only stores the piece. Finish does the packing and transforming, because
 * the atlas can be laid out only once every size is known. Lathe returns a mesh for the caller to
 * add, while LatheInBands adds its grids to the builder itself.
 */
#include "game/content/ModelBuilder.h"

#include "engine/render/MeshMerge.h"
#include "engine/render/Primitives.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace jetwash::recipes
{

using engine::Matrix4;
using engine::MeshData;
using engine::Vector2;
using engine::Vector3;

Matrix4 Place(const Vector3& _at, const Vector3& _euler)
{
    // The right-hand factor acts first, so a shape turns about its own origin and is then moved to
    // _at.
    return glm::translate(Matrix4(1.0f), _at) * glm::mat4_cast(engine::Euler(_euler));
}

// Collects pieces by part and lays them out side by side in one atlas, each in a rectangle
// with its own proportions and sized by its area, so a mask pixel covers about the same patch
// everywhere and a texture painted in metres is not stretched.

void ModelBuilder::Quad(const std::string& _part, const Matrix4& _at, const Vector3& _u, const Vector3& _v)
{
    MeshData quad;
    // _u and _v must be non-zero and not parallel, or there is no direction to normalise.
    const Vector3 normal = glm::normalize(glm::cross(_u, _v));
    const Vector3 corners[4] = {-_u - _v, _u - _v, _u + _v, -_u + _v};
    const engine::Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
    {
        quad.positions.push_back(corners[i]);
        quad.normals.push_back(normal);
        quad.uvs.push_back(uvs[i]);
    }
    quad.indices = {0, 1, 2, 0, 2, 3};
    // Measured before _at is applied, so a scale in _at would not change the atlas share; Mesh
    // measures after it.
    Add(_part, std::move(quad), _at, {2.0f * glm::length(_u), 2.0f * glm::length(_v)});
}

void ModelBuilder::Block(const std::string& _part, const Matrix4& _at, const Vector3& _size, unsigned _skip)
{
    const Vector3 h = glm::abs(_size) * 0.5f;
    struct Side
    {
        unsigned face;
        Vector3 center, u, v;
    };
    // Each u, v pair is ordered so that cross(u, v) points away from the centre: for kPosX, (0, 0,
    // -h.z) x (0, h.y, 0) gives +X.
    const Side sides[6] = {
        {kPosX, {h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}}, {kNegX, {-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}},
        {kPosY, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}}, {kNegY, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}},
        {kPosZ, {0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0}},  {kNegZ, {0, 0, -h.z}, {-h.x, 0, 0}, {0, h.y, 0}},
    };
    for (const Side& side : sides)
    {
        if (!(_skip & side.face))
        {
            // The offset stands to the right of _at, so it follows the block's own axes when the
            // block is turned.
            Quad(_part, _at * glm::translate(Matrix4(1.0f), side.center), side.u, side.v);
        }
    }
}

void ModelBuilder::Wheel(const std::string& _part, const Vector3& _center, float _radius, float _width)
{
    Mesh(_part, engine::Primitives::Cylinder(_radius, _width, 16), Place(_center, {0.0f, 0.0f, 90.0f}));
}

void ModelBuilder::Mesh(const std::string& _part, MeshData _mesh, const Matrix4& _at)
{
    // Area in model space, after _at: a flat sheet of 2 m by 3 m sums to 6, giving a side of about
    // 2.45 m.
    float area = 0.0f;
    for (size_t i = 0; i + 2 < _mesh.indices.size(); i += 3)
    {
        const auto at = [&](size_t _k)
        {
            return Vector3(_at * engine::Vector4(_mesh.positions[_mesh.indices[i + _k]], 1.0f));
        };
        area += 0.5f * glm::length(glm::cross(at(1) - at(0), at(2) - at(0)));
    }
    const float side = std::sqrt(std::max(area, 1e-6f));
    Add(_part, std::move(_mesh), _at, {side, side});
}

BuiltModel ModelBuilder::Finish() const
{
    std::vector<engine::Vector2> sizes;
    for (const Piece& piece : pieces)
    {
        sizes.push_back(piece.metres);
    }
    // The gap keeps bilinear sampling of one piece's texels from bleeding into the next.
    const std::vector<engine::Vector4> rects = engine::PackAtlas(sizes, 0.006f);
    BuiltModel model;
    MeshData& mesh = model.mesh;
    for (size_t p = 0; p < pieces.size(); ++p)
    {
        const Piece& piece = pieces[p];
        // The inverse transpose keeps normals perpendicular to a surface that is scaled unevenly;
        // it needs an invertible transform.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(piece.at)));
        // Taken before this piece's vertices go in: after a single quad it is 4, so the next
        // piece's index 0 becomes 4.
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (size_t v = 0; v < piece.mesh.positions.size(); ++v)
        {
            mesh.positions.push_back(Vector3(piece.at * engine::Vector4(piece.mesh.positions[v], 1.0f)));
            mesh.normals.push_back(glm::normalize(normalMatrix * piece.mesh.normals[v]));
            // Coordinates beyond the unit square would land in a neighbouring piece's rectangle.
            const engine::Vector2 uv = glm::clamp(piece.mesh.uvs[v], 0.0f, 1.0f);
            mesh.uvs.push_back(engine::Vector2(rects[p]) + uv * engine::Vector2(rects[p].z, rects[p].w));
        }
        for (const std::uint32_t index : piece.mesh.indices)
        {
            mesh.indices.push_back(base + index);
        }
    }
    // A piece whose part name was not given to the constructor is in the mesh but in no part; a
    // listed name without pieces yields a part with no rectangles.
    for (const std::string& name : partNames)
    {
        ModelPart part{name, {}, {}};
        for (size_t p = 0; p < pieces.size(); ++p)
        {
            if (pieces[p].part == name)
            {
                part.rects.push_back(rects[p]);
                part.metres.push_back(pieces[p].metres);
            }
        }
        model.parts.push_back(std::move(part));
    }
    return model;
}

void ModelBuilder::Add(const std::string& _part, MeshData _mesh, const Matrix4& _at,
                       const engine::Vector2& _metres)
{
    pieces.push_back({_part, std::move(_mesh), _at, glm::max(_metres, engine::Vector2(1e-3f))});
}

void FaceOutwards(MeshData& _mesh)
{
    for (size_t i = 0; i + 2 < _mesh.indices.size(); i += 3)
    {
        const std::uint32_t a = _mesh.indices[i], b = _mesh.indices[i + 1], c = _mesh.indices[i + 2];
        const Vector3 facing =
            glm::cross(_mesh.positions[b] - _mesh.positions[a], _mesh.positions[c] - _mesh.positions[a]);
        // Swapping two corners reverses the winding. A triangle without area gives 0 here and is
        // left alone.
        if (glm::dot(facing, _mesh.normals[a] + _mesh.normals[b] + _mesh.normals[c]) < 0.0f)
        {
            std::swap(_mesh.indices[i + 1], _mesh.indices[i + 2]);
        }
    }
}

float Get(const RecipeValues& _values, const char* _name)
{
    const auto it = _values.find(_name);
    return it == _values.end() ? 0.0f : it->second;
}

int Count(const RecipeValues& _values, const char* _name)
{
    // Halves round away from zero, so 2.5 gives 3, while 0.2 rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(Get(_values, _name))));
}

// Needs at least two profile points, since Grid divides by the number of rows between them.
MeshData Lathe(const std::vector<Vector2>& _profile, int _segments, float _from, float _to)
{
    std::vector<float> along{0.0f};
    for (size_t i = 1; i < _profile.size(); ++i)
    {
        along.push_back(along.back() + glm::length(_profile[i] - _profile[i - 1]));
    }
    const int rows = static_cast<int>(_profile.size()) - 1;
    return Grid(_segments, rows,
                [&](float _u, float _v, Vector3& _normal)
                {
                    // _v is a row number divided by rows, so this recovers the row, which is also
                    // the profile index.
                    const size_t i = static_cast<size_t>(std::lround(_v * static_cast<float>(rows)));
                    const Vector2 back = _profile[i > 0 ? i - 1 : i];
                    const Vector2 ahead = _profile[std::min(i + 1, _profile.size() - 1)];
                    // Taken across both neighbours to smooth the shading, or from one side at the
                    // ends; the tiny nudge avoids a zero length when they coincide.
                    const Vector2 tangent = glm::normalize(ahead - back + Vector2(1e-6f, 0.0f));
                    const float angle = glm::radians(_from + (_to - _from) * _u);
                    const Vector3 radial(std::cos(angle), std::sin(angle), 0.0f);
                    _normal = glm::normalize(radial * tangent.x - Vector3(0.0f, 0.0f, tangent.y));
                    return radial * _profile[i].y + Vector3(0.0f, 0.0f, _profile[i].x);
                });
}

void LatheInBands(ModelBuilder& _b, const std::string& _part, const Matrix4& _at,
                  const std::vector<Vector2>& _profile, int _segments)
{
    for (size_t k = 0; k + 1 < _profile.size(); ++k)
    {
        const Vector2 from = _profile[k];
        const Vector2 to = _profile[k + 1];
        const float run = glm::length(to - from);
        // A repeated point would make run zero, and it is a divisor below.
        if (run < 1e-4f)
        {
            continue;
        }
        const float around = 2.0f * kPi * std::max(0.5f * (from.x + to.x), 0.02f);
        // With radius 0.5 and run 1, around is about 3.14, giving 3 sectors and 1 piece; with
        // radius 0.05 it is about 0.31, giving 1 sector and 3 pieces.
        const int sectors = std::clamp(static_cast<int>(std::lround(around / run)), 1, 12);
        const int pieces = std::clamp(static_cast<int>(std::lround(run / around)), 1, 12);
        const int columns = std::max(2, _segments / sectors);
        // One normal serves the whole band, and the order of the points picks its side: (1, 0) to
        // (1, 2) gives (1, 0), straight out, and the reverse gives (-1, 0).
        const Vector2 normal2 = glm::normalize(Vector2(to.y - from.y, from.x - to.x));
        for (int s = 0; s < sectors; ++s)
        {
            for (int p = 0; p < pieces; ++p)
            {
                const auto point = [&](float _u, float _v, Vector3& _normal)
                {
                    // Neighbouring sectors meet without a gap, because _u = 1 in one gives the
                    // same angle as _u = 0 in the next.
                    const float angle = 2.0f * kPi * (static_cast<float>(s) + _u) / static_cast<float>(sectors);
                    const Vector2 rz = glm::mix(from, to, (static_cast<float>(p) + _v) / static_cast<float>(pieces));
                    _normal = glm::normalize(
                        Vector3(normal2.x * std::cos(angle), normal2.y, normal2.x * std::sin(angle)));
                    return Vector3(rz.x * std::cos(angle), rz.y, rz.x * std::sin(angle));
                };
                _b.Mesh(_part, Grid(columns, 1, point), _at);
            }
        }
    }
}

} // namespace jetwash::recipes
