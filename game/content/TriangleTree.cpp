/*
 * Flattens the meshes' triangles into one array and reorders it into a binary tree of boxes,
 * stored as an array of nodes with the root at 0. Build puts an inner node's first child right
 * after it and records where the second one starts, so no pointers are needed. Ray and Touches
 * walk that array with a small stack of their own, skip boxes out of reach and test single
 * triangles in the leaves.
 */
#include "game/content/TriangleTree.h"

#include <algorithm>
#include <cmath>

namespace jetwash
{

namespace
{
using engine::Vector3;

constexpr int kLeafSize = 4;
constexpr int kMaxDepth = 64; // a median split halves the triangles at every level

Vector3 Centroid(const WorldTriangle& _t)
{
    return (_t.a + _t.b + _t.c) / 3.0f;
}

// Where the ray enters the box, if it does within _maxDistance.
bool RayMeetsBox(const Vector3& _origin, const Vector3& _direction, const Vector3& _min, const Vector3& _max,
                 float _maxDistance)
{
    // The ray is cut down to the stretch between each axis's two planes; an empty stretch is a
    // miss. With x from 2 to 4, origin 0 and direction +1 the stretch is about 2 to 4. With
    // direction -1 the planes lie at -2 and -4, so leave drops below enter's 0.
    float enter = 0.0f;
    float leave = _maxDistance;
    for (int axis = 0; axis < 3; ++axis)
    {
        // A ray parallel to these planes would divide by almost zero. It misses if it starts
        // outside them; otherwise this axis sets no limit.
        if (std::fabs(_direction[axis]) < 1e-9f)
        {
            if (_origin[axis] < _min[axis] || _origin[axis] > _max[axis])
            {
                return false;
            }
            continue;
        }
        const float t0 = (_min[axis] - _origin[axis]) / _direction[axis];
        const float t1 = (_max[axis] - _origin[axis]) / _direction[axis];
        // The padding gives a flat box, such as that of a floor's triangles, some thickness, so
        // that rounding does not lose it.
        enter = std::max(enter, std::min(t0, t1) - 1e-4f);
        leave = std::min(leave, std::max(t0, t1) + 1e-4f);
        if (enter > leave)
        {
            return false;
        }
    }
    return true;
}

// Distance along the ray to the triangle, either face (Moeller-Trumbore).
std::optional<float> RayMeetsTriangle(const Vector3& _origin, const Vector3& _direction,
                                      const WorldTriangle& _t)
{
    const Vector3 ab = _t.b - _t.a;
    const Vector3 ac = _t.c - _t.a;
    const Vector3 p = glm::cross(_direction, ac);
    const float det = glm::dot(ab, p);
    // Near zero, the ray runs along the triangle's plane or the triangle has no area. The sign of
    // det depends on the side the ray comes from, so testing the magnitude lets both faces count.
    if (std::fabs(det) < 1e-12f)
    {
        return std::nullopt;
    }
    const Vector3 s = _origin - _t.a;
    const float u = glm::dot(s, p) / det;
    const Vector3 q = glm::cross(s, ab);
    const float v = glm::dot(_direction, q) / det;
    const float distance = glm::dot(ac, q) / det;
    if (u < 0.0f || v < 0.0f || u + v > 1.0f || distance < 0.0f)
    {
        return std::nullopt;
    }
    return distance;
}

float BoxDistanceSquared(const Vector3& _point, const Vector3& _min, const Vector3& _max)
{
    // On each axis at most one difference is positive; between the planes the result is 0. A point
    // 4 outside on x alone gives 16.
    const Vector3 outside = glm::max(glm::max(_min - _point, _point - _max), Vector3(0.0f));
    return glm::dot(outside, outside);
}
} // namespace

TriangleTree::TriangleTree(const std::vector<WorldMesh>& _meshes)
{
    for (size_t m = 0; m < _meshes.size(); ++m)
    {
        for (const WorldTriangle& t : _meshes[m].triangles)
        {
            triangles.push_back({t, static_cast<int>(m)});
        }
    }
    if (!triangles.empty())
    {
        // An estimate: ten triangles reserve 6 nodes, but split into 5 + 5 and then 2 + 3 twice
        // they make 7.
        nodes.reserve(2 * triangles.size() / kLeafSize + 1);
        Build(0, static_cast<int>(triangles.size()));
    }
}

int TriangleTree::Build(int _first, int _count)
{
    // Kept as an index because the recursive calls append to nodes and may move it, which would
    // leave a reference dangling.
    const int index = static_cast<int>(nodes.size());
    nodes.push_back({});
    Vector3 min = triangles[static_cast<size_t>(_first)].corners.a;
    Vector3 max = min;
    Vector3 centreMin(INFINITY);
    Vector3 centreMax(-INFINITY);
    for (int i = _first; i < _first + _count; ++i)
    {
        const WorldTriangle& t = triangles[static_cast<size_t>(i)].corners;
        min = glm::min(min, glm::min(t.a, glm::min(t.b, t.c)));
        max = glm::max(max, glm::max(t.a, glm::max(t.b, t.c)));
        centreMin = glm::min(centreMin, Centroid(t));
        centreMax = glm::max(centreMax, Centroid(t));
    }
    nodes[static_cast<size_t>(index)].min = min;
    nodes[static_cast<size_t>(index)].max = max;
    if (_count <= kLeafSize)
    {
        nodes[static_cast<size_t>(index)].first = _first;
        nodes[static_cast<size_t>(index)].count = _count;
        return index;
    }
    // Split at the median along the widest spread of the centres.
    const Vector3 spread = centreMax - centreMin;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const int half = _count / 2;
    const auto begin = triangles.begin() + _first;
    // Splitting by count, not by position, keeps both halves non-empty even when the centres
    // coincide, so the recursion ends.
    std::nth_element(begin, begin + half, begin + _count,
                     [axis](const Triangle& _a, const Triangle& _b)
                     { return Centroid(_a.corners)[axis] < Centroid(_b.corners)[axis]; });
    // Must come before anything else is appended: the queries look for the first child at index +
    // 1.
    Build(_first, half);
    const int second = Build(_first + half, _count - half);
    nodes[static_cast<size_t>(index)].first = second;
    return index;
}

std::optional<TreeHit> TriangleTree::Ray(const Vector3& _origin, const Vector3& _direction,
                                         float _maxDistance) const
{
    std::optional<TreeHit> nearest;
    if (nodes.empty())
    {
        return nearest;
    }
    float reach = _maxDistance;
    // Replacing an inner node by its two children adds one entry per level, so the stack grows
    // with the tree's depth, not its size.
    int stack[kMaxDepth];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0)
    {
        const Node& node = nodes[static_cast<size_t>(stack[--depth])];
        if (!RayMeetsBox(_origin, _direction, node.min, node.max, reach))
        {
            continue;
        }
        if (node.count == 0)
        {
            stack[depth++] = node.first;
            stack[depth++] = static_cast<int>(&node - nodes.data()) + 1;
            continue;
        }
        for (int i = node.first; i < node.first + node.count; ++i)
        {
            const Triangle& t = triangles[static_cast<size_t>(i)];
            const std::optional<float> distance = RayMeetsTriangle(_origin, _direction, t.corners);
            // Shrinking reach lets boxes beyond this hit be skipped. At equal distances the
            // triangle tested last wins.
            if (distance && *distance <= reach)
            {
                reach = *distance;
                const WorldTriangle& c = t.corners;
                nearest = TreeHit{*distance, t.mesh, glm::normalize(glm::cross(c.b - c.a, c.c - c.a))};
            }
        }
    }
    return nearest;
}

bool TriangleTree::Touches(const Vector3& _centre, float _radius) const
{
    if (nodes.empty())
    {
        return false;
    }
    const float radiusSquared = _radius * _radius;
    int stack[kMaxDepth];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0)
    {
        const Node& node = nodes[static_cast<size_t>(stack[--depth])];
        // A box exactly at the radius is skipped, in step with the strict test on the triangles
        // below.
        if (BoxDistanceSquared(_centre, node.min, node.max) >= radiusSquared)
        {
            continue;
        }
        if (node.count == 0)
        {
            stack[depth++] = node.first;
            stack[depth++] = static_cast<int>(&node - nodes.data()) + 1;
            continue;
        }
        for (int i = node.first; i < node.first + node.count; ++i)
        {
            const Vector3 closest =
                ClosestPointOnTriangle(triangles[static_cast<size_t>(i)].corners, _centre);
            if (glm::dot(closest - _centre, closest - _centre) < radiusSquared)
            {
                return true;
            }
        }
    }
    return false;
}

} // namespace jetwash
