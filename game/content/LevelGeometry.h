#pragma once

// The level's solid surfaces as world-space triangles, built from the file alone (no scene, no
// GPU), for the level checker's questions: what lies below a point, and does a body fit there.
// Every environment piece and cleanable object collides with its own mesh in the game, so each
// one here is a mesh placed by its position and Euler rotation. Cost: linear in the triangles.

#include "engine/core/Math.h"
#include "game/content/LevelFile.h"

#include <optional>
#include <string>
#include <vector>

namespace jetwash
{

struct WorldTriangle
{
    engine::Vector3 a, b, c;
};

struct WorldMesh
{
    std::string sceneObjectName;
    std::string recipe;
    std::vector<WorldTriangle> triangles;
    engine::Vector3 min{0.0f}; // the triangles' bounds, for skipping a mesh at once
    engine::Vector3 max{0.0f};
};

// The pieces first, in file order, then the cleanable objects.
std::vector<WorldMesh> LevelWorldMeshes(const LevelFile& _level);

// Distance along the ray (unit _direction) to the nearest triangle of _mesh, if any within _maxDistance.
std::optional<float> RayHit(const WorldMesh& _mesh, const engine::Vector3& _origin,
                            const engine::Vector3& _direction, float _maxDistance);

// The point of _triangle nearest _point.
engine::Vector3 ClosestPointOnTriangle(const WorldTriangle& _triangle, const engine::Vector3& _point);

// The nearest distance from _point to any triangle of _mesh; a mesh whose bounds lie farther
// than _beyond gives at least _beyond without looking at its triangles.
float DistanceToMesh(const WorldMesh& _mesh, const engine::Vector3& _point, float _beyond = 1.0f);

} // namespace jetwash
