#pragma once

// The level's triangles in a bounding-volume tree, for the many rays and body tests of the
// reach check: a ray's nearest hit (both faces count, as colliders stop a body from either
// side) and whether a sphere touches anything. Built once from the level's world meshes.
// Cost: building sorts the triangles (n log n); a query walks the boxes near it, about log n.

#include "game/content/LevelGeometry.h"

#include <optional>
#include <vector>

namespace jetwash
{

struct TreeHit
{
    float distance = 0.0f;
    int mesh = -1;                // index into the meshes the tree was built from
    engine::Vector3 normal{0.0f}; // of the triangle hit, unit length, either face
};

class TriangleTree
{
public:
    explicit TriangleTree(const std::vector<WorldMesh>& _meshes);

    // The nearest triangle along the ray (unit _direction) within _maxDistance.
    std::optional<TreeHit> Ray(const engine::Vector3& _origin, const engine::Vector3& _direction,
                               float _maxDistance) const;
    // Whether any triangle comes closer than _radius to _centre.
    bool Touches(const engine::Vector3& _centre, float _radius) const;

private:
    struct Node
    {
        engine::Vector3 min{0.0f};
        engine::Vector3 max{0.0f};
        int first = 0; // a leaf's first triangle, or an inner node's second child
        int count = 0; // triangles of a leaf; 0 for an inner node, whose first child follows it
    };
    struct Triangle
    {
        WorldTriangle corners;
        int mesh = 0;
    };

    int Build(int _first, int _count);

    std::vector<Triangle> triangles;
    std::vector<Node> nodes;
};

} // namespace jetwash
