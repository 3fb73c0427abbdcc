/*
 * Keeps position, rotation and scale relative to the parent and derives world values from them.
 * World setters convert through the parent, then go through the local setters, which call
 * MarkDirty for the whole subtree. The world matrix is rebuilt only when next read, pulling
 * ancestors up to date first. Hierarchy calls are forwarded to the owning object.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine
{

std::shared_ptr<const bool> Transform::lifeline() const
{
    return owner.lifeline();
}

Transform* Transform::parent() const
{
    GameObject* p = owner.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* _parent, bool _worldPositionStays)
{
    owner.SetParent(_parent ? &_parent->gameObject() : nullptr, _worldPositionStays);
}

int Transform::childCount() const
{
    return owner.childCount();
}

Transform* Transform::child(int _index) const
{
    GameObject* c = owner.child(_index);
    return c ? &c->transform() : nullptr;
}

Transform* Transform::Find(const char* _path) const
{
    GameObject* found = owner.Find(_path);
    return found ? &found->transform() : nullptr;
}

void Transform::SetLocalPosition(const Vector3& _position)
{
    localPos = _position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& _rotation)
{
    // Renormalizing stops repeated Rotate calls from drifting away from unit length, which would
    // distort the matrix.
    localRot = glm::normalize(_rotation);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& _scale)
{
    localScl = _scale;
    MarkDirty();
}

Vector3 Transform::position() const
{
    const Matrix4& m = localToWorldMatrix();
    return Vector3(m[3]);
}

void Transform::SetPosition(const Vector3& _position)
{
    const Transform* p = parent();
    SetLocalPosition(p ? Vector3(p->worldToLocalMatrix() * Vector4(_position, 1.0f)) : _position);
}

Quaternion Transform::rotation() const
{
    const Transform* p = parent();
    // Composed from quaternions rather than read from the world matrix, so scale never mixes in.
    return p ? glm::normalize(p->rotation() * localRot) : localRot;
}

void Transform::SetRotation(const Quaternion& _rotation)
{
    const Transform* p = parent();
    // Inverse of the product in rotation(): under a parent yawed 30, a world yaw of 90 is stored
    // as 60.
    SetLocalRotation(p ? glm::inverse(p->rotation()) * _rotation : _rotation);
}

void Transform::SetPositionAndRotation(const Vector3& _position, const Quaternion& _rotation)
{
    SetPosition(_position);
    SetRotation(_rotation);
}

Vector3 Transform::lossyScale() const
{
    const Transform* p = parent();
    return p ? p->lossyScale() * localScl : localScl;
}

void Transform::Rotate(const Vector3& _degrees, Space _space)
{
    const Quaternion turn = Euler(_degrees);
    if (_space == Space::Self)
    {
        // Multiplying on the right turns about the object's own axes; the other branch multiplies
        // on the left, for world axes.
        SetLocalRotation(localRot * turn);
    }
    else
    {
        SetRotation(turn * rotation());
    }
}

Vector3 Transform::TransformPoint(const Vector3& _point) const
{
    return Vector3(localToWorldMatrix() * Vector4(_point, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& _point) const
{
    return Vector3(worldToLocalMatrix() * Vector4(_point, 1.0f));
}

const Matrix4& Transform::localToWorldMatrix() const
{
    if (dirty)
    {
        // Points are scaled first, then rotated, then moved, so local position is unaffected by
        // the object's own scale.
        Matrix4 local = glm::translate(Matrix4(1.0f), localPos) * glm::mat4_cast(localRot);
        local = glm::scale(local, localScl);
        const Transform* p = parent();
        world = p ? p->localToWorldMatrix() * local : local;
        dirty = false;
    }
    return world;
}

void Transform::MarkDirty()
{
    // There is no early exit when already dirty, because the counters must rise on every change.
    // anyChanges rises once per transform visited: moving an object with two leaf children adds 3.
    dirty = true;
    ++changes;
    ++anyChanges;
    for (int i = 0; i < owner.childCount(); ++i)
    {
        owner.child(i)->transform().MarkDirty();
    }
}

} // namespace engine
