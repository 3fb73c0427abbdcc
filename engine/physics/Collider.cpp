/*
 * Ties a collider's life to a physics world: enabling attaches it, disabling or destruction
 * detaches it, and a settings change in between is only reported to that world. The world pointer
 * steers all of this; while it is null, changes are just stored.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletState.h"

namespace engine
{

Collider::Collider(ColliderShape _shape) : shapeKind(_shape)
{
}

Collider::~Collider()
{
    if (world)
    {
        world->Detach(*this);
    }
}

void Collider::SetIsTrigger(bool _trigger)
{
    if (trigger != _trigger)
    {
        trigger = _trigger;
        MarkShapeDirty();
    }
}

Rigidbody* Collider::attachedRigidbody() const
{
    // Looked up on every call, so a Rigidbody enabled or disabled later counts at once.
    Rigidbody* rigidbody = gameObject().GetComponent<Rigidbody>();
    return rigidbody && rigidbody->isActiveAndEnabled() ? rigidbody : nullptr;
}

bool Collider::isInWorld() const
{
    return body && body->inWorld;
}

void Collider::OnEnable()
{
    if (PhysicsWorld* current = PhysicsWorld::Current())
    {
        current->Attach(*this);
    }
}

void Collider::OnDisable()
{
    if (world)
    {
        world->Detach(*this);
    }
}

void Collider::MarkShapeDirty()
{
    if (world)
    {
        world->ColliderChanged(*this);
    }
}

} // namespace engine
