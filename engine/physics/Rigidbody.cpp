/*
 * Stores a body's settings and applies velocities and forces to the Bullet body owned by the
 * collider on the same object. Changed settings are not pushed into Bullet here; they mark the
 * collider's shape dirty so that it is built again. Velocities and forces go straight to the
 * simulated body, which is looked up on every call, so no pointer outlives a rebuild.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletState.h"

#include <cmath>

namespace engine
{

namespace
{
bool IsFinite(const Vector3& _v)
{
    return std::isfinite(_v.x) && std::isfinite(_v.y) && std::isfinite(_v.z);
}
} // namespace

Collider* Rigidbody::collider() const
{
    return gameObject().GetComponent<Collider>();
}

// Each link can be absent: no collider, no body yet, a body outside the world, or one without a
// rigid part. Callers take nullptr as not simulated.
physics_detail::Body* Rigidbody::SimulatedBody() const
{
    Collider* own = collider();
    if (!own || !own->body || !own->body->inWorld || !own->body->rigid)
    {
        return nullptr;
    }
    return own->body.get();
}

void Rigidbody::RebuildCollider()
{
    if (Collider* own = collider())
    {
        own->MarkShapeDirty();
    }
}

// Enabling and disabling both rebuild, since the collider's body depends on whether this component
// drives it.
void Rigidbody::OnEnable()
{
    RebuildCollider();
}

void Rigidbody::OnDisable()
{
    RebuildCollider();
}

void Rigidbody::SetMass(float _mass)
{
    // NaN, infinity, zero and negative masses are ignored, and an unchanged mass skips the
    // rebuild.
    if (std::isfinite(_mass) && _mass > 0.0f && _mass != bodyMass)
    {
        bodyMass = _mass;
        RebuildCollider();
    }
}

void Rigidbody::SetIsKinematic(bool _kinematic)
{
    if (kinematic != _kinematic)
    {
        kinematic = _kinematic;
        RebuildCollider();
    }
}

void Rigidbody::SetUseGravity(bool _useGravity)
{
    if (gravityOn != _useGravity)
    {
        gravityOn = _useGravity;
        RebuildCollider();
    }
}

Vector3 Rigidbody::velocity() const
{
    const physics_detail::Body* body = SimulatedBody();
    return body ? FromBt(body->rigid->getLinearVelocity()) : storedVelocity;
}

void Rigidbody::SetVelocity(const Vector3& _velocity)
{
    if (!IsFinite(_velocity))
    {
        return;
    }
    // Stored even when nothing is simulated, so velocity() can return it then.
    storedVelocity = _velocity;
    if (physics_detail::Body* body = SimulatedBody(); body && !body->rigid->isStaticOrKinematicObject())
    {
        body->rigid->setLinearVelocity(ToBt(_velocity));
        // A sleeping body would not move with its new velocity, so it is woken.
        body->rigid->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const
{
    const physics_detail::Body* body = SimulatedBody();
    return body ? FromBt(body->rigid->getAngularVelocity()) : storedAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& _velocity)
{
    if (!IsFinite(_velocity))
    {
        return;
    }
    storedAngularVelocity = _velocity;
    if (physics_detail::Body* body = SimulatedBody(); body && !body->rigid->isStaticOrKinematicObject())
    {
        body->rigid->setAngularVelocity(ToBt(_velocity));
        body->rigid->activate(true);
    }
}

Vector3 Rigidbody::worldCenterOfMass() const
{
    const physics_detail::Body* body = SimulatedBody();
    return body ? FromBt(body->rigid->getWorldTransform().getOrigin()) : transform().position();
}

void Rigidbody::AddForce(const Vector3& _force, ForceMode _mode)
{
    // Acting at the centre makes the offset zero, so the force adds no spin.
    AddForceAtPosition(_force, worldCenterOfMass(), _mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& _force, const Vector3& _position, ForceMode _mode)
{
    physics_detail::Body* body = SimulatedBody();
    if (!body || body->rigid->isStaticOrKinematicObject() || !IsFinite(_force) || !IsFinite(_position))
    {
        return;
    }
    btRigidBody& rigid = *body->rigid;
    // Bullet takes the point relative to the body's centre, in world axes.
    const btVector3 offset = ToBt(_position) - rigid.getWorldTransform().getOrigin();
    switch (_mode)
    {
    case ForceMode::Force:
        rigid.applyForce(ToBt(_force), offset);
        break;
    case ForceMode::Acceleration:
        // Multiplying by mass cancels Bullet's division by it: with mass 2, an acceleration of 3
        // is applied as a force of 6.
        rigid.applyForce(ToBt(_force * bodyMass), offset);
        break;
    case ForceMode::Impulse:
        rigid.applyImpulse(ToBt(_force), offset);
        break;
    case ForceMode::VelocityChange:
        // Same scaling, but as an impulse it changes the velocity at once.
        rigid.applyImpulse(ToBt(_force * bodyMass), offset);
        break;
    }
    rigid.activate(true);
}

} // namespace engine
