/*
 * Turns the models a level places into world-space triangles with bounding boxes, and measures
 * rays and points against them. LevelWorldMeshes builds one mesh for each environment piece and
 * cleanable object through PlaceModel; RayHit and DistanceToMesh then read such a mesh without
 * changing it. Both try the box first and walk the triangles when it cannot settle the answer, so
 * a box that did not enclose its triangles would lose hits.
 */
#include "game/content/LevelGeometry.h"

#include "game/content/ModelRecipes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jetwash
{

namespace
{
using engine::Vector3;

WorldMesh PlaceModel(const std::string& _name, const PlacedModel& _model)
{
    WorldMesh world{_name, _model.recipe, {}};
    const engine::MeshData mesh = BuildModel(_model.recipe, _model.parameters).mesh;
    const engine::Quaternion turn = engine::Euler(_model.rotation);
    // Turned about the model's own origin first, then moved; the other order would swing the model
    // around the world origin.
    const auto place = [&](std::uint32_t _index)
    {
        return _model.position + turn * mesh.positions[_index];
    };
    // Written as i + 2 so that an empty index list cannot wrap the unsigned size below zero; an
    // incomplete last triple is dropped.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    {
        world.triangles.push_back(
            {place(mesh.indices[i]), place(mesh.indices[i + 1]), place(mesh.indices[i + 2])});
    }
    for (size_t i = 0; i < mesh.positions.size(); ++i)
    {
        const Vector3 p = place(static_cast<std::uint32_t>(i));
        // The first vertex seeds the box: growing it from the default zeros would stretch it to
        // the world origin.
        world.min = i == 0 ? p : glm::min(world.min, p);
        world.max = i == 0 ? p : glm::max(world.max, p);
    }
    return world;
}

} // namespace

// By the regions of the triangle's vertices and edges.
Vector3 ClosestPointOnTriangle(const WorldTriangle& _t, const Vector3& _p)
{
    const Vector3 ab = _t.b - _t.a;
    const Vector3 ac = _t.c - _t.a;
    const Vector3 ap = _p - _t.a;
    const float d1 = glm::dot(ab, ap);
    const float d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
    {
        return _t.a;
    }
    const Vector3 bp = _p - _t.b;
    const float d3 = glm::dot(ab, bp);
    const float d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
    {
        return _t.b;
    }
    // Nearest to edge ab. With a = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-2,0): d1 = 4, d2
    // = -8, d3 = -12, d4 = -8, so vc = -32 - 96 = -128 and the point is a + ab * 4/16 = (1,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
    {
        return _t.a + ab * (d1 / (d1 - d3));
    }
    const Vector3 cp = _p - _t.c;
    const float d5 = glm::dot(ab, cp);
    const float d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
    {
        return _t.c;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
    {
        return _t.a + ac * (d2 / (d2 - d6));
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    {
        return _t.b + (_t.c - _t.b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    // Past the corners and edges the nearest point lies inside the face; va, vb and vc are the
    // weights of a, b and c before dividing by their sum.
    const float sum = va + vb + vc;
    if (std::fabs(sum) < 1e-12f)
    {
        return _t.a; // a degenerate triangle
    }
    return _t.a + ab * (vb / sum) + ac * (vc / sum);
}

std::vector<WorldMesh> LevelWorldMeshes(const LevelFile& _level)
{
    std::vector<WorldMesh> meshes;
    for (const EnvironmentPiece& piece : _level.environment.pieces)
    {
        meshes.push_back(PlaceModel(piece.sceneObjectName, piece.model));
    }
    for (const CleanableObjectSpec& object : _level.cleanableObjects)
    {
        meshes.push_back(PlaceModel(object.sceneObjectName, object.model));
    }
    return meshes;
}

std::optional<float> RayHit(const WorldMesh& _mesh, const Vector3& _origin, const Vector3& _direction,
                            float _maxDistance)
{
    // Slab test against the bounds first: most meshes are nowhere near a ray.
    float enter = 0.0f;
    float leave = _maxDistance;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (std::fabs(_direction[axis]) < 1e-9f)
        {
            if (_origin[axis] < _mesh.min[axis] || _origin[axis] > _mesh.max[axis])
            {
                return std::nullopt;
            }
            continue;
        }
        float t0 = (_mesh.min[axis] - _origin[axis]) / _direction[axis];
        float t1 = (_mesh.max[axis] - _origin[axis]) / _direction[axis];
        // The small margin keeps a flat mesh, whose box has no thickness on one axis, from being
        // lost to rounding.
        enter = std::max(enter, std::min(t0, t1) - 1e-4f);
        leave = std::min(leave, std::max(t0, t1) + 1e-4f);
    }
    if (enter > leave)
    {
        return std::nullopt;
    }
    std::optional<float> nearest;
    for (const WorldTriangle& t : _mesh.triangles)
    {
        // Both faces count: a collider stops a body from either side.
        const Vector3 ab = t.b - t.a;
        const Vector3 ac = t.c - t.a;
        const Vector3 p = glm::cross(_direction, ac);
        const float det = glm::dot(ab, p);
        if (std::fabs(det) < 1e-9f)
        {
            continue;
        }
        const Vector3 s = _origin - t.a;
        // u and v are the hit's shares along ab and ac; inside the triangle neither is negative
        // and together they are at most 1.
        const float u = glm::dot(s, p) / det;
        const Vector3 q = glm::cross(s, ab);
        const float v = glm::dot(_direction, q) / det;
        const float distance = glm::dot(ac, q) / det;
        if (u < 0.0f || v < 0.0f || u + v > 1.0f || distance < 0.0f || distance > _maxDistance)
        {
            continue;
        }
        nearest = nearest ? std::min(*nearest, distance) : distance;
    }
    return nearest;
}

float DistanceToMesh(const WorldMesh& _mesh, const Vector3& _point, float _beyond)
{
    // How far the point lies outside the box on each axis, 0 within it. Its length can't exceed
    // the distance to a triangle in the box, so it may stand in for that distance beyond the
    // limit.
    const Vector3 outside = glm::max(glm::max(_mesh.min - _point, _point - _mesh.max), Vector3(0.0f));
    float nearest = std::numeric_limits<float>::max();
    if (_mesh.triangles.empty() || glm::length(outside) > _beyond)
    {
        return std::max(glm::length(outside), _beyond);
    }
    for (const WorldTriangle& t : _mesh.triangles)
    {
        nearest = std::min(nearest, glm::length(ClosestPointOnTriangle(t, _point) - _point));
    }
    return nearest;
}

} // namespace jetwash
