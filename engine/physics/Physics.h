#pragma once

// Scene queries against the current physics world: rays and sphere sweeps that report the
// collider hit, its object, the point, the normal, the distance and, for mesh colliders, the
// texture coordinate of the hit. While no PhysicsWorld exists every query returns false.
// Queries see every enabled collider on an active object, placed where its transform is at the
// moment of the call. A query that starts inside a collider does not report that collider.
// Cost: when any transform changed since the last query, a pass over the colliders for ones
// that moved (skipped inside a PhysicsQueryBatch); a broadphase walk and a narrow test per
// candidate; no allocation per call.

#include "engine/core/Math.h"

#include <cmath>

namespace engine
{

class Collider;
class GameObject;
class PhysicsWorld;
class Rigidbody;
class Transform;

namespace Layers
{
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int kCount = 32;
} // namespace Layers

inline constexpr int kAllLayers = ~0;
// Every layer but the ignore-raycast layer.
inline constexpr int kDefaultRaycastLayers = ~(1 << Layers::IgnoreRaycast);

enum class QueryTriggerInteraction
{
    UseGlobal, // as Physics::queriesHitTriggers() says
    Ignore,
    Collide
};

struct RaycastHit
{
    Collider* collider = nullptr;
    Vector3 point{0.0f};
    Vector3 normal{0.0f}; // unit length, facing the query
    float distance = 0.0f;
    // Mesh colliders: interpolated from the hit triangle's texture coordinates; (0, 0) otherwise.
    Vector2 textureCoord{0.0f};
    int triangleIndex = -1; // mesh colliders only

    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

class Physics
{
public:
    // Closest hit along the ray within _maxDistance. A zero direction hits nothing.
    static bool Raycast(const Vector3& _origin, const Vector3& _direction, RaycastHit& _hit,
                        float _maxDistance = INFINITY, int _layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction _triggers = QueryTriggerInteraction::UseGlobal);
    // Closest hit of a sphere swept from _origin along _direction. Colliders the sphere
    // overlaps at the start are not reported.
    static bool SphereCast(const Vector3& _origin, float _radius, const Vector3& _direction, RaycastHit& _hit,
                           float _maxDistance = INFINITY, int _layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction _triggers = QueryTriggerInteraction::UseGlobal);

    // Whether queries with QueryTriggerInteraction::UseGlobal report trigger colliders (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool _hit);

    // Acceleration applied to dynamic rigid bodies (default (0, -9.81, 0)).
    static Vector3 gravity();
    static void SetGravity(const Vector3& _gravity);
};

// A burst of queries between which no collider moves, such as a particle system's casts of
// one frame: colliders are placed once when it opens, and the queries inside skip the check for
// moved colliders (a pass over every collider whenever any transform changed). A collider moved while one is
// open is seen where it was until a character moves or the batch closes. Batches nest; with no PhysicsWorld
// they do nothing.
class PhysicsQueryBatch
{
public:
    PhysicsQueryBatch();
    ~PhysicsQueryBatch();
    PhysicsQueryBatch(const PhysicsQueryBatch&) = delete;
    PhysicsQueryBatch& operator=(const PhysicsQueryBatch&) = delete;

private:
    PhysicsWorld* world;
};

} // namespace engine
