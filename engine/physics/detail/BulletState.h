#pragma once

// Inside engine/physics only: the Bullet objects behind PhysicsWorld and its colliders, and the
// conversions between glm and Bullet. Nothing outside this module includes it.

#include "engine/core/MeshData.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine
{

inline btVector3 ToBt(const Vector3& _v)
{
    return btVector3(_v.x, _v.y, _v.z);
}
inline Vector3 FromBt(const btVector3& _v)
{
    return Vector3(_v.x(), _v.y(), _v.z());
}
inline btQuaternion ToBt(const Quaternion& _q)
{
    return btQuaternion(_q.x, _q.y, _q.z, _q.w);
}
inline Quaternion FromBt(const btQuaternion& _q)
{
    return Quaternion(_q.w(), _q.x(), _q.y(), _q.z());
}

namespace physics_detail
{

// One validated mesh and its triangle tree, shared by every collider of that mesh.
struct MeshShape
{
    std::shared_ptr<const MeshData> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> tree;
    bool hasUvs = false;
};

// The physics side of one attached collider.
struct Body
{
    std::shared_ptr<MeshShape> mesh; // before shape: the shape refers to its tree
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // a btRigidBody when a Rigidbody drives it
    btRigidBody* rigid = nullptr;
    Vector3 offset{0.0f};      // collider centre from the object's origin, in scaled object space
    Vector3 builtScale{0.0f};  // scale the shape was built for
    Matrix4 meshToWorld{1.0f}; // mesh colliders: for texture coordinates
    int slot = -1;             // in PhysicsWorld::State::tracked
    bool dirty = true;
    bool inWorld = false;
    bool refused = false; // the shape could not be built; logged once
};

// Colliders a sphere cast starts inside of; they are not reported.
struct ExcludeSet
{
    std::array<const btCollisionObject*, 32> objects{};
    int count = 0;
    bool Contains(const btCollisionObject* _object) const
    {
        for (int i = 0; i < count; ++i)
        {
            if (objects[static_cast<size_t>(i)] == _object)
            {
                return true;
            }
        }
        return false;
    }
};

struct QueryFilter
{
    int layerMask = kAllLayers;
    bool hitTriggers = true;
    const btCollisionObject* ignore = nullptr;  // the querying character itself
    const Transform* ignoreHierarchy = nullptr; // and the colliders of its object and children
    const ExcludeSet* exclude = nullptr;
    // Sweeps of characters: skip contacts whose surface faces along the motion.
    bool skipSeparating = false;
    Vector3 direction{0.0f};
};

struct SweepResult
{
    bool hit = false;
    float fraction = 1.0f;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    const btCollisionObject* object = nullptr;
    int triangle = -1;
};

// Whether a query with _filter looks at _object.
bool Accepts(const QueryFilter& _filter, const btCollisionObject* _object);

// Texture coordinate of a world point on triangle _triangle of a mesh collider's body.
Vector2 TextureCoordAt(const Body& _body, int _triangle, const Vector3& _point);

} // namespace physics_detail

struct PhysicsWorld::State
{
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Every attached collider with its transform's change count when it was last placed, side
    // by side so that the check before each query is one tight pass.
    struct Tracked
    {
        const Transform* transform;
        std::uint64_t placedChange;
        Collider* collider;
    };
    std::vector<Tracked> tracked;
    std::unordered_map<const MeshData*, std::weak_ptr<physics_detail::MeshShape>> meshCache;
    // The broadphase's bounds as ReachFrom last read them. Whatever adds, removes or places an
    // object in the world, or steps it, calls BroadphaseChanged().
    struct Bounds
    {
        Vector3 low{0.0f};
        Vector3 high{0.0f};
        bool known = false;
        bool usable = false; // finite and not empty
    };
    Bounds bounds;
    void BroadphaseChanged() { bounds.known = false; }
    Vector3 appliedGravity{0.0f, -9.81f, 0.0f};

    // Closest ray hit from _from to _to (the normal faces the ray).
    physics_detail::SweepResult Ray(const Vector3& _from, const Vector3& _to,
                                    const physics_detail::QueryFilter& _filter);
    // Closest convex sweep of _shape from _from to _to.
    physics_detail::SweepResult Sweep(const btConvexShape& _shape, const btTransform& _from,
                                      const btTransform& _to, const physics_detail::QueryFilter& _filter);
    // Colliders that _shape placed at _at overlaps by more than _tolerance.
    void Overlaps(btCollisionShape& _shape, const btTransform& _at,
                  const physics_detail::QueryFilter& _filter, physics_detail::ExcludeSet& _out);
    // Wakes the sleeping dynamic bodies next to _object where it is now: Bullet leaves a
    // sleeping body be when what it rests on moves (static or kinematic) or goes away.
    void WakeBodiesTouching(const btCollisionObject& _object);
    // Sum of the pushes that move _shape at _at out of every non-trigger collider it sinks into.
    Vector3 Penetration(btCollisionShape& _shape, const btTransform& _at,
                        const physics_detail::QueryFilter& _filter);
    // The shared tree of _mesh, built on first use; nullptr (logged) when the mesh is unusable.
    std::shared_ptr<physics_detail::MeshShape> MeshShapeFor(const std::shared_ptr<const MeshData>& _mesh,
                                                            const std::string& _owner);
    // Distance a ray or sweep of unbounded length needs to cover every collider from _origin,
    // capped at _maxDistance. Cost: a few compares; the bounds are read again after a change.
    float ReachFrom(const Vector3& _origin, float _maxDistance);
};

} // namespace engine
