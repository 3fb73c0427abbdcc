#pragma once

// What a model recipe builds with: pieces collected by part and laid out side by side in one
// texture atlas, each in a rectangle with its own proportions and sized by its area, so a mask
// pixel covers about the same patch everywhere and a texture painted in metres is not
// stretched. The builder owns the pieces until Finish(); cost is linear in the triangles.

#include "game/content/ModelRecipes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jetwash::recipes
{

// Faces of a block to leave out: the underside on the ground, a back against a wall.
enum Face : unsigned
{
    kPosX = 1,
    kNegX = 2,
    kPosY = 4,
    kNegY = 8,
    kPosZ = 16,
    kNegZ = 32
};

inline constexpr float kPi = 3.14159265f;

// Every triangle turned so that cross(b - a, c - a) points the way its vertices' normals do, for
// shapes built as grids without caring which way round they go.
void FaceOutwards(engine::MeshData& _mesh);

// A translation, then a turn by Euler angles in degrees.
engine::Matrix4 Place(const engine::Vector3& _at, const engine::Vector3& _euler = engine::Vector3(0.0f));

// A grid of (columns + 1) x (rows + 1) vertices over the unit square of texture coordinates, two
// triangles a cell, turned to face outwards. _at(u, v, normal) returns a vertex's position and
// may set its normal (up unless it does).
template <typename Place> engine::MeshData Grid(int _columns, int _rows, Place _at)
{
    engine::MeshData mesh;
    for (int j = 0; j <= _rows; ++j)
    {
        for (int i = 0; i <= _columns; ++i)
        {
            const float u = static_cast<float>(i) / static_cast<float>(_columns);
            const float v = static_cast<float>(j) / static_cast<float>(_rows);
            engine::Vector3 normal(0.0f, 1.0f, 0.0f);
            mesh.positions.push_back(_at(u, v, normal));
            mesh.normals.push_back(normal);
            mesh.uvs.push_back({u, v});
        }
    }
    for (int j = 0; j < _rows; ++j)
    {
        for (int i = 0; i < _columns; ++i)
        {
            const auto k = static_cast<std::uint32_t>(j * (_columns + 1) + i);
            const auto up = static_cast<std::uint32_t>(_columns + 1);
            mesh.indices.insert(mesh.indices.end(), {k, k + 1, k + up + 1, k, k + up + 1, k + up});
        }
    }
    FaceOutwards(mesh);
    return mesh;
}

class ModelBuilder
{
public:
    explicit ModelBuilder(const std::vector<std::string>& _parts) : partNames(_parts) {}

    // A rectangle facing cross(_u, _v); _u and _v are its half extents.
    void Quad(const std::string& _part, const engine::Matrix4& _at, const engine::Vector3& _u,
              const engine::Vector3& _v);
    // A box of separate faces, each with its own area of the atlas.
    void Block(const std::string& _part, const engine::Matrix4& _at, const engine::Vector3& _size,
               unsigned _skip = 0);
    void Block(const std::string& _part, const engine::Vector3& _center, const engine::Vector3& _size,
               unsigned _skip = 0)
    {
        Block(_part, Place(_center), _size, _skip);
    }
    // A wheel: a cylinder turned to roll along Z.
    void Wheel(const std::string& _part, const engine::Vector3& _center, float _radius, float _width);
    // A primitive with its own unit-square layout: a square of the atlas of its area.
    void Mesh(const std::string& _part, engine::MeshData _mesh, const engine::Matrix4& _at);

    BuiltModel Finish() const;

private:
    struct Piece
    {
        std::string part;
        engine::MeshData mesh;
        engine::Matrix4 at;
        engine::Vector2 metres; // the piece's size on its surface, along u and v
    };

    void Add(const std::string& _part, engine::MeshData _mesh, const engine::Matrix4& _at,
             const engine::Vector2& _metres);

    std::vector<std::string> partNames;
    std::vector<Piece> pieces;
};

// A surface of revolution about +Z in one piece: _profile holds (z, radius) from back to front,
// swept from _from to _to degrees (0 along +X, 90 along +Y). u runs round, v along the profile.
engine::MeshData Lathe(const std::vector<engine::Vector2>& _profile, int _segments, float _from = 0.0f,
                       float _to = 360.0f);

// A profile of (radius, height) points turned about Y, added to the builder in pieces: each
// straight run of the profile is a band of its own (sharp edges stay sharp); a band is cut
// around and along into pieces of about square surface, so the atlas gives every spot the same
// share of the mask. A run from outside in faces up, one going up faces outwards, one coming
// down faces the axis.
void LatheInBands(ModelBuilder& _b, const std::string& _part, const engine::Matrix4& _at,
                  const std::vector<engine::Vector2>& _profile, int _segments = 24);

// A parameter's value (every one is filled in before a recipe builds), and one rounded to a
// count of at least 1.
float Get(const RecipeValues& _values, const char* _name);
int Count(const RecipeValues& _values, const char* _name);

} // namespace jetwash::recipes
