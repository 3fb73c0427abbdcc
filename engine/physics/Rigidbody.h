#pragma once

// A rigid body for props that can be pushed: it makes the collider on its own object (the
// first one) dynamic or kinematic. Dynamic bodies are simulated in the physics steps and
// write their pose back to the transform; kinematic bodies follow their transform, each step
// at the velocity of the move since the step before, and push dynamic ones out of their way (a
// jump of the transform is a very fast move for that one step). Settings and velocities are kept while the
// body is out of the world; forces given then are dropped. Cost of every call: constant.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine
{

class Collider;
class PhysicsWorld;

namespace physics_detail
{
struct Body;
}

enum class ForceMode
{
    Force,         // mass x length / s^2, spread over the next step
    Acceleration,  // length / s^2, spread over the next step, mass ignored
    Impulse,       // mass x length / s, at once
    VelocityChange // length / s, at once, mass ignored
};

class Rigidbody final : public Behaviour
{
public:
    float mass() const { return bodyMass; }
    void SetMass(float _mass); // values that are not positive and finite are refused
    bool isKinematic() const { return kinematic; }
    void SetIsKinematic(bool _kinematic);
    bool useGravity() const { return gravityOn; }
    void SetUseGravity(bool _useGravity);
    float drag() const { return linearDrag; }
    float angularDrag() const { return rotationalDrag; }

    Vector3 velocity() const;
    void SetVelocity(const Vector3& _velocity);
    Vector3 angularVelocity() const; // radians per second
    void SetAngularVelocity(const Vector3& _velocity);
    // World position of the body's centre (its collider's centre).
    Vector3 worldCenterOfMass() const;

    // Kinematic bodies and bodies out of the world ignore forces.
    void AddForce(const Vector3& _force, ForceMode _mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& _force, const Vector3& _position,
                            ForceMode _mode = ForceMode::Force);

    // The collider this body drives, or nullptr.
    Collider* collider() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void RebuildCollider();
    // The Bullet side of the driven collider while it is simulated here, or nullptr.
    physics_detail::Body* SimulatedBody() const;

    float bodyMass = 1.0f;
    bool kinematic = false;
    bool gravityOn = true;
    float linearDrag = 0.0f;
    float rotationalDrag = 0.05f;
    Vector3 storedVelocity{0.0f};
    Vector3 storedAngularVelocity{0.0f};
};

} // namespace engine
