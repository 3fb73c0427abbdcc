#pragma once

// An axis-aligned box in its object's space: centre and full size, scaled with the object.

#include "engine/physics/Collider.h"

namespace engine
{

class BoxCollider final : public Collider
{
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    BoxCollider(const Vector3& _center, const Vector3& _size)
        : Collider(ColliderShape::Box), boxCenter(_center), boxSize(_size)
    {
    }

    const Vector3& center() const { return boxCenter; }
    void SetCenter(const Vector3& _center)
    {
        boxCenter = _center;
        MarkShapeDirty();
    }
    const Vector3& size() const { return boxSize; }
    void SetSize(const Vector3& _size)
    {
        boxSize = _size;
        MarkShapeDirty();
    }

private:
    Vector3 boxCenter{0.0f};
    Vector3 boxSize{1.0f};
};

} // namespace engine
