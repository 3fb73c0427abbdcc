// Triangle trees for mesh colliders and the texture coordinate of a hit on them.

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletState.h"

#include <cmath>

namespace engine
{

namespace
{

bool Usable(const MeshData& _mesh, const std::string& _owner)
{
    const auto refuse = [&](const std::string& _why)
    {
        Debug::LogError("mesh collider '" + _owner + "': " + _why + "; it takes no part in physics");
        return false;
    };
    if (_mesh.triangleCount() == 0)
    {
        return refuse("the mesh has no triangles");
    }
    const auto vertexCount = static_cast<std::uint32_t>(_mesh.positions.size());
    // Checks just the indices the triangles use, three each: 2 triangles cover indices 0 to 5.
    const std::size_t used = static_cast<std::size_t>(_mesh.triangleCount()) * 3;
    for (std::size_t i = 0; i < used; ++i)
    {
        if (_mesh.indices[i] >= vertexCount)
        {
            return refuse("index " + std::to_string(_mesh.indices[i]) + " is out of range");
        }
    }
    // Every position is checked, even one that no triangle refers to.
    for (const Vector3& p : _mesh.positions)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        {
            return refuse("a vertex position is not finite");
        }
    }
    return true;
}

} // namespace

// Returns the tree shared by all colliders of this mesh, building it on first use, or nullptr when
// the mesh is refused. The cache holds weak pointers, so a tree lives as long as something outside
// holds it. _mesh must not be null.
std::shared_ptr<physics_detail::MeshShape>
PhysicsWorld::State::MeshShapeFor(const std::shared_ptr<const MeshData>& _mesh, const std::string& _owner)
{
    auto found = meshCache.find(_mesh.get());
    if (found != meshCache.end())
    {
        if (auto shared = found->second.lock())
        {
            return shared;
        }
        // The key is a bare address, which a new mesh may reuse once the old one is gone, so an
        // expired entry says nothing about this mesh.
        meshCache.erase(found);
    }
    if (!Usable(*_mesh, _owner))
    {
        return nullptr;
    }
    auto shape = std::make_shared<physics_detail::MeshShape>();
    // Bullet reads the index and position arrays in place, so the shape keeps their mesh alive.
    shape->mesh = _mesh;
    // With fewer coordinates than positions the mesh counts as having none, so a checked vertex
    // index is also valid in uvs.
    shape->hasUvs = _mesh->uvs.size() >= _mesh->positions.size();

    btIndexedMesh part;
    part.m_numTriangles = _mesh->triangleCount();
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(_mesh->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    part.m_numVertices = _mesh->vertexCount();
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(_mesh->positions.data());
    part.m_vertexStride = sizeof(Vector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    shape->arrays = std::make_unique<btTriangleIndexVertexArray>();
    shape->arrays->addIndexedMesh(part, PHY_INTEGER);
    shape->tree = std::make_unique<btBvhTriangleMeshShape>(shape->arrays.get(), true, true);

    // Drop expired entries now and then so the cache never grows past the live meshes.
    if (meshCache.size() > 64)
    {
        std::erase_if(meshCache, [](const auto& _entry) { return _entry.second.expired(); });
    }
    meshCache[_mesh.get()] = shape;
    return shape;
}

namespace physics_detail
{

// Finds the hit triangle's corners in world space, weighs them by the point's position and blends
// their coordinates. Without a mesh, coordinates or a valid triangle number the result is zero.
Vector2 TextureCoordAt(const Body& _body, int _triangle, const Vector3& _point)
{
    if (!_body.mesh || !_body.mesh->hasUvs || _triangle < 0 || _triangle >= _body.mesh->mesh->triangleCount())
    {
        return Vector2(0.0f);
    }
    const MeshData& mesh = *_body.mesh->mesh;
    const std::uint32_t i0 = mesh.indices[static_cast<std::size_t>(3 * _triangle)];
    const std::uint32_t i1 = mesh.indices[static_cast<std::size_t>(3 * _triangle + 1)];
    const std::uint32_t i2 = mesh.indices[static_cast<std::size_t>(3 * _triangle + 2)];
    const Vector3 a(_body.meshToWorld * Vector4(mesh.positions[i0], 1.0f));
    const Vector3 b(_body.meshToWorld * Vector4(mesh.positions[i1], 1.0f));
    const Vector3 c(_body.meshToWorld * Vector4(mesh.positions[i2], 1.0f));

    // Barycentric weights of the point projected onto the triangle's plane.
    const Vector3 ab = b - a;
    const Vector3 ac = c - a;
    const Vector3 ap = _point - a;
    const float d00 = glm::dot(ab, ab);
    const float d01 = glm::dot(ab, ac);
    const float d11 = glm::dot(ac, ac);
    const float d20 = glm::dot(ap, ab);
    const float d21 = glm::dot(ap, ac);
    const float denominator = d00 * d11 - d01 * d01;
    // Written as a negated test so that a NaN denominator also ends up here.
    if (!(std::fabs(denominator) > 1e-20f))
    {
        return mesh.uvs[i0]; // a degenerate triangle has no inside to interpolate over
    }
    // For corners (0,0,0), (2,0,0), (0,2,0) and point (0.5,1,0) the denominator is 16, v = 4/16 =
    // 0.25 and w = 8/16 = 0.5, which leaves 0.25 for the first corner.
    float v = (d11 * d20 - d01 * d21) / denominator;
    float w = (d00 * d21 - d01 * d20) / denominator;
    // Sweeps touch at an edge or corner; keep the weights on the triangle.
    v = Mathf::Clamp01(v);
    w = Mathf::Clamp01(w);
    // Clamping each weight alone can still leave a sum above one: 0.9 and 0.6 become 0.6 and 0.4,
    // so u is 0 rather than negative.
    if (v + w > 1.0f)
    {
        const float sum = v + w;
        v /= sum;
        w /= sum;
    }
    const float u = 1.0f - v - w;
    return mesh.uvs[i0] * u + mesh.uvs[i1] * v + mesh.uvs[i2] * w;
}

} // namespace physics_detail

} // namespace engine
