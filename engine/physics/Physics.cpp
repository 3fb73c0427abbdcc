/*
 * Passes ray and sphere casts to the world that is current at the time of the call. Gravity and
 * the trigger setting live apart from it in one shared object, so they can be set before a world
 * exists. A query batch brackets a run of queries with a begin and an end call.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine
{

namespace
{
// Settings of the physics service; they outlive any one world.
struct Settings
{
    bool hitTriggers = true;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
};

Settings& settings()
{
    // Built on first use, so it is ready even for calls made during static initialisation.
    static Settings values;
    return values;
}
} // namespace

GameObject* RaycastHit::gameObject() const
{
    return collider ? &collider->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const
{
    return collider ? &collider->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const
{
    return collider ? collider->attachedRigidbody() : nullptr;
}

bool Physics::Raycast(const Vector3& _origin, const Vector3& _direction, RaycastHit& _hit, float _maxDistance,
                      int _layerMask, QueryTriggerInteraction _triggers)
{
    PhysicsWorld* world = PhysicsWorld::Current();
    // Without a world this is a miss and _hit is left untouched.
    return world && world->Raycast(_origin, _direction, _hit, _maxDistance, _layerMask, _triggers);
}

bool Physics::SphereCast(const Vector3& _origin, float _radius, const Vector3& _direction, RaycastHit& _hit,
                         float _maxDistance, int _layerMask, QueryTriggerInteraction _triggers)
{
    PhysicsWorld* world = PhysicsWorld::Current();
    return world &&
           world->SphereCast(_origin, _radius, _direction, _hit, _maxDistance, _layerMask, _triggers);
}

// The world is remembered so that begin and end reach the same one; it must outlive the batch.
PhysicsQueryBatch::PhysicsQueryBatch() : world(PhysicsWorld::Current())
{
    if (world)
    {
        world->BeginQueryBatch();
    }
}

PhysicsQueryBatch::~PhysicsQueryBatch()
{
    if (world)
    {
        world->EndQueryBatch();
    }
}

bool Physics::queriesHitTriggers()
{
    return settings().hitTriggers;
}

void Physics::SetQueriesHitTriggers(bool _hit)
{
    settings().hitTriggers = _hit;
}

Vector3 Physics::gravity()
{
    return settings().gravity;
}

void Physics::SetGravity(const Vector3& _gravity)
{
    // One bad component rejects the whole vector and the previous gravity stays.
    if (std::isfinite(_gravity.x) && std::isfinite(_gravity.y) && std::isfinite(_gravity.z))
    {
        settings().gravity = _gravity;
    }
}

} // namespace engine
