#pragma once

// The physics service: a Bullet world holding every enabled collider, stepped once per fixed
// step. Each step places colliders whose transform changed, steps the rigid bodies and writes
// the dynamic ones back to their transforms. Queries (Physics::Raycast and friends) read the
// current world, the newest alive (whatever order worlds end in), and place colliders that moved since the
// last query first (one compare while no transform changed anywhere, else a counter compare per collider;
// once for a whole PhysicsQueryBatch), so they see the transforms of the moment. Colliders join the world
// that is current when they are enabled. Construct it before the scenes load; one made with a World joins
// that World's frame and must be destroyed before it. Main thread only.

#include "engine/base/CurrentInstance.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace engine
{

class Collider;

class PhysicsWorld final : public FrameSystem
{
public:
    PhysicsWorld();
    // Also joins _world's frame until destroyed.
    explicit PhysicsWorld(World& _world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Current();

    void FixedStep(float _step) override;
    // Places every collider whose transform changed. Cost: one compare when no transform
    // changed anywhere since the last call, else linear in colliders.
    void SyncTransforms();

    bool Raycast(const Vector3& _origin, const Vector3& _direction, RaycastHit& _hit, float _maxDistance,
                 int _layerMask, QueryTriggerInteraction _triggers);
    // Raycast in two halves, for callers that prepare many rays before casting any: the unit
    // vector Raycast casts along for _direction (false: it casts nothing), and the cast along it.
    static bool RayDirection(const Vector3& _direction, Vector3& _unit)
    {
        return RayDirection(_direction, glm::length(_direction), _unit);
    }
    // The same, with glm::length(_direction) already worked out.
    static bool RayDirection(const Vector3& _direction, float _length, Vector3& _unit)
    {
        if (!std::isfinite(_direction.x) || !std::isfinite(_direction.y) || !std::isfinite(_direction.z) ||
            !(_length > kMinRayDirection))
        {
            return false;
        }
        _unit = _direction / _length;
        return true;
    }
    static constexpr float kMinRayDirection = 1e-5f;
    bool RaycastAlong(const Vector3& _origin, const Vector3& _unit, RaycastHit& _hit, float _maxDistance,
                      int _layerMask, QueryTriggerInteraction _triggers);
    bool SphereCast(const Vector3& _origin, float _radius, const Vector3& _direction, RaycastHit& _hit,
                    float _maxDistance, int _layerMask, QueryTriggerInteraction _triggers);

    int colliderCount() const;

    // See PhysicsQueryBatch. Opening the outermost batch places moved colliders.
    void BeginQueryBatch();
    void EndQueryBatch();

    // Used by the physics module's own components.
    struct State;
    State& state() { return *impl; }
    void Attach(Collider& _collider);
    void Detach(Collider& _collider);
    void ColliderChanged(Collider& _collider);

private:
    void Refresh(Collider& _collider);
    void Place(Collider& _collider);
    void RemoveFromWorld(Collider& _collider);
    void WriteBackDynamicBodies();

    // Before each query: places moved colliders unless a batch is open.
    void SyncForQuery();

    std::unique_ptr<State> impl;
    int openBatches = 0;
    // Transform::anyChangeCount() at the last full pass of SyncTransforms.
    std::uint64_t syncedChanges = ~std::uint64_t{0};
    World* joinedWorld = nullptr;
    CurrentInstance<PhysicsWorld> registration{*this};
};

} // namespace engine
