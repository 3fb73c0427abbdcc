#pragma once

// A capsule in its object's space along one local axis. height is the full length, caps
// included (never less than two radii). The radius scales with the larger of the two other
// axes of the object's scale, the height with the capsule's own axis.

#include "engine/physics/Collider.h"

namespace engine
{

enum class CapsuleDirection
{
    X = 0,
    Y = 1,
    Z = 2
};

class CapsuleCollider final : public Collider
{
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    CapsuleCollider(const Vector3& _center, float _radius, float _height,
                    CapsuleDirection _direction = CapsuleDirection::Y)
        : Collider(ColliderShape::Capsule), capsuleCenter(_center), capsuleRadius(_radius),
          capsuleHeight(_height), axis(_direction)
    {
    }

    const Vector3& center() const { return capsuleCenter; }
    void SetCenter(const Vector3& _center)
    {
        capsuleCenter = _center;
        MarkShapeDirty();
    }
    float radius() const { return capsuleRadius; }
    void SetRadius(float _radius)
    {
        capsuleRadius = _radius;
        MarkShapeDirty();
    }
    float height() const { return capsuleHeight; }
    void SetHeight(float _height)
    {
        capsuleHeight = _height;
        MarkShapeDirty();
    }
    CapsuleDirection direction() const { return axis; }
    void SetDirection(CapsuleDirection _direction)
    {
        axis = _direction;
        MarkShapeDirty();
    }

private:
    Vector3 capsuleCenter{0.0f};
    float capsuleRadius = 0.5f;
    float capsuleHeight = 2.0f;
    CapsuleDirection axis = CapsuleDirection::Y;
};

} // namespace engine
