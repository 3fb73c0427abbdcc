#pragma once

// A character capsule moved by Move(): a kinematic sweep-and-slide against every non-trigger
// collider but those of its own object and its children (a capsule collider beside it, a held
// tool). The capsule stays upright; its radius, height and centre may change at run time and
// scale with the object (radius by the larger of |scale.x| and |scale.z|, height and centre by
// the scale). Move lifts by stepOffset, slides sideways, then settles down, so steps lower than
// stepOffset are climbed (over their edges), while the edges of anything higher and surfaces
// steeper than slopeLimit are walls. A skin of skinWidth is kept between the capsule and what
// it touches. The controller is itself a collider that queries and other bodies see.
// Cost of Move: a few capsule sweeps, and a short ray for each contact on an edge.

#include "engine/physics/Collider.h"

#include <functional>
#include <vector>

namespace engine
{

class CharacterController;
class Rigidbody;
class Transform;

enum class CollisionFlags : int
{
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4
};

inline CollisionFlags operator|(CollisionFlags _a, CollisionFlags _b)
{
    return static_cast<CollisionFlags>(static_cast<int>(_a) | static_cast<int>(_b));
}
inline CollisionFlags operator&(CollisionFlags _a, CollisionFlags _b)
{
    return static_cast<CollisionFlags>(static_cast<int>(_a) & static_cast<int>(_b));
}
inline bool HasFlag(CollisionFlags _flags, CollisionFlags _flag)
{
    return (_flags & _flag) != CollisionFlags::None;
}

// One contact made during Move.
struct ControllerColliderHit
{
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};        // away from the surface, towards the controller
    Vector3 moveDirection{0.0f}; // unit direction of the pass that made the contact
    float moveLength = 0.0f;     // length of that pass

    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const; // the hit collider's enabled rigid body, or nullptr
};

// Behaviours on the controller's object that implement this hear of every contact of Move.
class ControllerColliderHitReceiver
{
public:
    virtual ~ControllerColliderHitReceiver() = default;
    virtual void OnControllerColliderHit(const ControllerColliderHit& _hit) = 0;
};

class CharacterController final : public Collider
{
public:
    CharacterController() : Collider(ColliderShape::Character) {}

    float radius() const { return capsuleRadius; }
    void SetRadius(float _radius);
    float height() const { return capsuleHeight; }
    void SetHeight(float _height);
    const Vector3& center() const { return capsuleCenter; }
    void SetCenter(const Vector3& _center);
    float slopeLimit() const { return slopeLimitDegrees; }
    void SetSlopeLimit(float _degrees) { slopeLimitDegrees = Mathf::Clamp(_degrees, 0.0f, 180.0f); }
    float stepOffset() const { return stepHeight; }
    void SetStepOffset(float _offset) { stepHeight = _offset > 0.0f ? _offset : 0.0f; }
    float skinWidth() const { return skin; }
    void SetSkinWidth(float _width) { skin = _width > 0.0001f ? _width : 0.0001f; }
    float minMoveDistance() const { return minMove; }
    void SetMinMoveDistance(float _distance) { minMove = _distance > 0.0f ? _distance : 0.0f; }

    // The capsule as placed in the world: centre, radius and full height after scaling.
    Vector3 worldCenter() const;
    float worldRadius() const;
    float worldHeight() const;

    // Moves the object by _motion as far as the world lets it; the contacts go to
    // onColliderHit and to the receivers after the move, while velocity(), collisionFlags()
    // and isGrounded() still describe the move before (the motion that ran into the contact).
    // A disabled controller does not move.
    CollisionFlags Move(const Vector3& _motion);
    CollisionFlags collisionFlags() const { return lastFlags; }
    bool isGrounded() const { return HasFlag(lastFlags, CollisionFlags::Below); }
    // Displacement of the last move over the frame step it was made in.
    const Vector3& velocity() const { return lastVelocity; }

    std::function<void(const ControllerColliderHit&)> onColliderHit;

private:
    float capsuleRadius = 0.5f;
    float capsuleHeight = 2.0f;
    Vector3 capsuleCenter{0.0f};
    float slopeLimitDegrees = 45.0f;
    float stepHeight = 0.3f;
    float skin = 0.08f;
    float minMove = 0.001f;
    CollisionFlags lastFlags = CollisionFlags::None;
    Vector3 lastVelocity{0.0f};
    std::vector<ControllerColliderHit> pendingHits;
};

} // namespace engine
