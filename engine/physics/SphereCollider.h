#pragma once

// A sphere in its object's space, its radius scaled by the largest axis of the object's scale.

#include "engine/physics/Collider.h"

namespace engine
{

class SphereCollider final : public Collider
{
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    SphereCollider(const Vector3& _center, float _radius)
        : Collider(ColliderShape::Sphere), sphereCenter(_center), sphereRadius(_radius)
    {
    }

    const Vector3& center() const { return sphereCenter; }
    void SetCenter(const Vector3& _center)
    {
        sphereCenter = _center;
        MarkShapeDirty();
    }
    float radius() const { return sphereRadius; }
    void SetRadius(float _radius)
    {
        sphereRadius = _radius;
        MarkShapeDirty();
    }

private:
    Vector3 sphereCenter{0.0f};
    float sphereRadius = 0.5f;
};

} // namespace engine
