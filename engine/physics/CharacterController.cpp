#include "engine/physics/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletState.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

constexpr int kSlideIterations = 4;
constexpr int kPenetrationIterations = 4;
constexpr float kEpsilon = 1e-5f;
// How far below the feet a surface still counts as ground.
constexpr float kGroundTolerance = 0.02f;
// How far past an edge contact the surface under it is probed; beyond the rounding that box
// margins give to edges.
constexpr float kEdgeProbe = 0.05f;

bool IsFinite(const Vector3& _v)
{
    return std::isfinite(_v.x) && std::isfinite(_v.y) && std::isfinite(_v.z);
}

float NonNegative(float _value)
{
    return std::isfinite(_value) && _value > 0.0f ? _value : 0.0f;
}

// One Move: the capsule, its world and the contacts made so far.
class Mover
{
public:
    Mover(PhysicsWorld::State& _state, const btCollisionObject* _self, float _radius, float _height,
          float _skin, float _slopeLimit, std::vector<ControllerColliderHit>& _hits,
          CharacterController& _controller)
        : state(_state), capsule(_radius, std::max(0.0f, _height - 2.0f * _radius)), skin(_skin),
          minGroundY(std::cos(glm::radians(_slopeLimit))), hits(_hits), controller(_controller)
    {
        filter.ignore = _self;
        filter.ignoreHierarchy = &_controller.transform();
        filter.hitTriggers = false;
        filter.skipSeparating = true;
    }

    bool Walkable(const Vector3& _normal) const { return _normal.y >= minGroundY - 1e-4f; }

    // Contacts on edges: a capsule touching an edge gets a contact normal that leans towards
    // its axis, unlike any face there. This is the face of the same collider just past the
    // contact, probed from above; no hit when that face is too steep for the probe to start
    // above it (a wall anyway).
    physics_detail::SweepResult FacePast(const physics_detail::SweepResult& _contact)
    {
        const Vector3 outward(-_contact.normal.x, 0.0f, -_contact.normal.z);
        const float length = glm::length(outward);
        if (length < kEpsilon || _contact.normal.y <= kEpsilon)
        {
            return {};
        }
        const Vector3 probe = _contact.point + outward / length * kEdgeProbe;
        physics_detail::QueryFilter solid = filter;
        solid.skipSeparating = false;
        physics_detail::SweepResult face = state.Ray(probe + Vector3(0.0f, 4.0f * kEdgeProbe, 0.0f),
                                                     probe - Vector3(0.0f, kEdgeProbe, 0.0f), solid);
        if (face.object != _contact.object)
        {
            face.hit = false;
        }
        return face;
    }

    // Whether the contact of a downward pass can be stood on: a walkable face, or the edge of
    // one within the step height above the feet (a step being climbed).
    bool Supports(const physics_detail::SweepResult& _contact)
    {
        if (Walkable(_contact.normal))
        {
            return true;
        }
        if (_contact.point.y > stepTop)
        {
            return false;
        }
        const physics_detail::SweepResult face = FacePast(_contact);
        return face.hit && Walkable(face.normal);
    }

    // Whether a sideways pass may ride up a walkable contact. A ramp's face, yes; an edge only
    // within the step height above the feet, as anything higher is a step too tall to climb.
    bool Climbable(const physics_detail::SweepResult& _contact)
    {
        if (!Walkable(_contact.normal))
        {
            return false;
        }
        if (_contact.point.y <= stepTop)
        {
            return true;
        }
        const physics_detail::SweepResult face = FacePast(_contact);
        return face.hit && glm::dot(face.normal, _contact.normal) > 0.999f;
    }

    // Highest edge a sideways pass may ride up, in world height.
    void SetStepTop(float _y) { stepTop = _y; }

    // Closest contact moving from _position along _direction over _length.
    bool Cast(const Vector3& _position, const Vector3& _direction, float _length, float& _distance,
              physics_detail::SweepResult& _result)
    {
        filter.direction = _direction;
        const btTransform from(btQuaternion::getIdentity(), ToBt(_position));
        const btTransform to(btQuaternion::getIdentity(), ToBt(_position + _direction * _length));
        _result = state.Sweep(capsule, from, to, filter);
        _distance = _result.fraction * _length;
        return _result.hit;
    }

    void Record(const physics_detail::SweepResult& _result, const Vector3& _direction, float _length)
    {
        auto* collider = static_cast<Collider*>(_result.object->getUserPointer());
        for (const ControllerColliderHit& known : hits)
        {
            if (known.collider == collider)
            {
                return;
            }
        }
        ControllerColliderHit hit;
        hit.controller = &controller;
        hit.collider = collider;
        hit.point = _result.point;
        hit.normal = _result.normal;
        hit.moveDirection = _direction;
        hit.moveLength = _length;
        hits.push_back(hit);
    }

    // Moves straight along _motion up to the first contact; returns whether it touched.
    bool Straight(Vector3& _position, const Vector3& _motion, physics_detail::SweepResult& _result)
    {
        const float length = glm::length(_motion);
        if (length < kEpsilon)
        {
            return false;
        }
        const Vector3 direction = _motion / length;
        float distance = 0.0f;
        if (!Cast(_position, direction, length + skin, distance, _result))
        {
            _position += _motion;
            return false;
        }
        _position += direction * std::clamp(distance - skin, 0.0f, length);
        Record(_result, direction, length);
        return true;
    }

    // Sideways pass: slides along what it meets; steep faces act as vertical walls.
    CollisionFlags Side(Vector3& _position, Vector3 _motion)
    {
        CollisionFlags flags = CollisionFlags::None;
        const Vector3 wanted = _motion;
        for (int i = 0; i < kSlideIterations; ++i)
        {
            const float length = glm::length(_motion);
            if (length < kEpsilon)
            {
                break;
            }
            const Vector3 direction = _motion / length;
            physics_detail::SweepResult result;
            float distance = 0.0f;
            if (!Cast(_position, direction, length + skin, distance, result))
            {
                _position += _motion;
                break;
            }
            const float travel = std::clamp(distance - skin, 0.0f, length);
            _position += direction * travel;
            Record(result, direction, length);
            Vector3 normal = result.normal;
            if (Climbable(result))
            {
                flags = flags | CollisionFlags::Below;
            }
            else
            {
                flags = flags | (normal.y < -0.5f ? CollisionFlags::Above : CollisionFlags::Sides);
                const Vector3 flat(normal.x, 0.0f, normal.z);
                const float flatLength = glm::length(flat);
                if (flatLength < kEpsilon)
                {
                    break;
                }
                normal = flat / flatLength;
            }
            Vector3 rest = direction * (length - travel);
            rest -= normal * glm::dot(rest, normal);
            if (glm::dot(rest, wanted) <= 0.0f)
            {
                break; // sliding would turn back: stop in the corner
            }
            _motion = rest;
        }
        return flags;
    }

    // Downward pass: settles on ground within _drop (and a little tolerance below it), sliding
    // off surfaces too steep to stand on. Returns the ground normal through _ground.
    CollisionFlags Down(Vector3& _position, float _drop, bool& _onSteep)
    {
        CollisionFlags flags = CollisionFlags::None;
        _onSteep = false;
        Vector3 motion(0.0f, -_drop, 0.0f);
        for (int i = 0; i < kSlideIterations; ++i)
        {
            const float length = glm::length(motion);
            const Vector3 direction = length > kEpsilon ? motion / length : Vector3(0.0f, -1.0f, 0.0f);
            physics_detail::SweepResult result;
            float distance = 0.0f;
            const float probe = length + skin + kGroundTolerance;
            if (!Cast(_position, direction, probe, distance, result))
            {
                _position += motion;
                break;
            }
            const float travel = std::clamp(distance - skin, 0.0f, length);
            _position += direction * travel;
            Record(result, direction, length);
            if (result.normal.y > kEpsilon)
            {
                flags = flags | CollisionFlags::Below;
            }
            if (Supports(result))
            {
                break;
            }
            _onSteep = true;
            Vector3 rest = direction * (length - travel);
            rest -= result.normal * glm::dot(rest, result.normal);
            if (glm::length(rest) < kEpsilon || rest.y > 0.0f)
            {
                break;
            }
            motion = rest;
        }
        return flags;
    }

    // Pushes the capsule out of anything it sank into.
    void Depenetrate(Vector3& _position)
    {
        physics_detail::QueryFilter solid = filter;
        solid.skipSeparating = false;
        for (int i = 0; i < kPenetrationIterations; ++i)
        {
            const btTransform at(btQuaternion::getIdentity(), ToBt(_position));
            const Vector3 push = state.Penetration(capsule, at, solid);
            const float depth = glm::length(push);
            if (depth < kEpsilon)
            {
                break;
            }
            _position += push + push / depth * (skin * 0.5f);
        }
    }

private:
    PhysicsWorld::State& state;
    btCapsuleShape capsule;
    physics_detail::QueryFilter filter;
    float skin;
    float minGroundY;
    float stepTop = INFINITY;
    std::vector<ControllerColliderHit>& hits;
    CharacterController& controller;
};

} // namespace

GameObject* ControllerColliderHit::gameObject() const
{
    return collider ? &collider->gameObject() : nullptr;
}

Transform* ControllerColliderHit::transform() const
{
    return collider ? &collider->transform() : nullptr;
}

Rigidbody* ControllerColliderHit::rigidbody() const
{
    return collider ? collider->attachedRigidbody() : nullptr;
}

void CharacterController::SetRadius(float _radius)
{
    capsuleRadius = NonNegative(_radius);
    MarkShapeDirty();
}

void CharacterController::SetHeight(float _height)
{
    capsuleHeight = NonNegative(_height);
    MarkShapeDirty();
}

void CharacterController::SetCenter(const Vector3& _center)
{
    if (IsFinite(_center))
    {
        capsuleCenter = _center;
        MarkShapeDirty();
    }
}

Vector3 CharacterController::worldCenter() const
{
    return transform().TransformPoint(capsuleCenter);
}

float CharacterController::worldRadius() const
{
    const Vector3 scale = transform().lossyScale();
    return capsuleRadius * std::max(std::fabs(scale.x), std::fabs(scale.z));
}

float CharacterController::worldHeight() const
{
    return std::max(capsuleHeight * std::fabs(transform().lossyScale().y), 2.0f * worldRadius());
}

CollisionFlags CharacterController::Move(const Vector3& _motion)
{
    if (!isActiveAndEnabled() || !isInWorld() || !IsFinite(_motion))
    {
        return CollisionFlags::None;
    }
    PhysicsWorld::State& state = world->state();
    world->SyncTransforms();

    const float radius = worldRadius();
    const float height = worldHeight();
    pendingHits.clear();
    Mover mover(state, body->object.get(), radius, height, skin, slopeLimitDegrees, pendingHits, *this);

    const Vector3 start = worldCenter();
    // The ground under a resting capsule lies a skin below its bottom.
    mover.SetStepTop(start.y - height * 0.5f - skin + stepHeight);
    CollisionFlags flags = CollisionFlags::None;
    Vector3 position = start;
    if (glm::length(_motion) >= minMove)
    {
        mover.Depenetrate(position);
        const Vector3 horizontal(_motion.x, 0.0f, _motion.z);
        const float rise = std::max(_motion.y, 0.0f);
        const float fall = std::max(-_motion.y, 0.0f);

        // Lift by the step height, slide sideways, then settle; a landing on a face too steep
        // to stand on means the lift climbed something it may not, so the move is redone flat.
        const auto attempt = [&](Vector3& _position, float _step, bool& _onSteep)
        {
            CollisionFlags result = CollisionFlags::None;
            const Vector3 before = _position;
            physics_detail::SweepResult touched;
            if (mover.Straight(_position, Vector3(0.0f, _step + rise, 0.0f), touched) && rise > 0.0f)
            {
                result = result | CollisionFlags::Above;
            }
            const float lifted = _position.y - before.y;
            const float stepPart = std::min(lifted, _step);
            result = result | mover.Side(_position, horizontal);
            result = result | mover.Down(_position, stepPart + fall, _onSteep);
            return result;
        };

        const bool moving = glm::length(horizontal) > kEpsilon;
        const float step = moving ? std::min(stepHeight, height) : 0.0f;
        bool onSteep = false;
        Vector3 stepped = position;
        flags = attempt(stepped, step, onSteep);
        if (step > 0.0f && onSteep && stepped.y > start.y + kEpsilon && rise <= 0.0f)
        {
            pendingHits.clear();
            stepped = position;
            flags = attempt(stepped, 0.0f, onSteep);
        }
        position = stepped;
    }

    const Vector3 delta = position - start;
    if (glm::length(delta) > 0.0f)
    {
        Transform& own = transform();
        own.SetPosition(own.position() + delta);
        world->SyncTransforms();
    }
    const float step = Time::deltaTime();
    const Vector3 newVelocity = step > 0.0f ? delta / step : Vector3(0.0f);

    // Contacts are told after the move, so a handler may move, disable or push things freely.
    // Meanwhile velocity and flags still tell the motion that led into the contact: a body
    // stopped by what it pushes would otherwise push with no speed at all.
    const std::vector<ControllerColliderHit> contacts = pendingHits;
    for (const ControllerColliderHit& contact : contacts)
    {
        if (onColliderHit)
        {
            onColliderHit(contact);
        }
        for (auto* receiver : gameObject().GetComponents<ControllerColliderHitReceiver>())
        {
            receiver->OnControllerColliderHit(contact);
        }
    }
    lastVelocity = newVelocity;
    lastFlags = flags;
    return flags;
}

} // namespace engine
