#pragma once

// Position, rotation and scale of a scene object relative to its parent. The world matrix is
// cached and rebuilt on demand after a change to this transform or an ancestor; changeCount()
// lets other systems (physics) see that it moved without comparing matrices.

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>

namespace engine
{

class GameObject;

enum class Space
{
    World,
    Self
};

class Transform
{
public:
    explicit Transform(GameObject& _owner) : owner(_owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner; }
    // A transform lives and dies with its object, so a Handle<Transform> follows the object's.
    std::shared_ptr<const bool> lifeline() const;

    // Hierarchy (the scene object holds it; these forward).
    Transform* parent() const;
    void SetParent(Transform* _parent, bool _worldPositionStays = true);
    int childCount() const;
    Transform* child(int _index) const;
    Transform* Find(const char* _path) const;

    const Vector3& localPosition() const { return localPos; }
    void SetLocalPosition(const Vector3& _position);
    const Quaternion& localRotation() const { return localRot; }
    void SetLocalRotation(const Quaternion& _rotation);
    Vector3 localEulerAngles() const { return ToEuler(localRot); }
    void SetLocalEulerAngles(const Vector3& _degrees) { SetLocalRotation(Euler(_degrees)); }
    const Vector3& localScale() const { return localScl; }
    void SetLocalScale(const Vector3& _scale);

    Vector3 position() const;
    void SetPosition(const Vector3& _position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& _rotation);
    Vector3 eulerAngles() const { return ToEuler(rotation()); }
    void SetEulerAngles(const Vector3& _degrees) { SetRotation(Euler(_degrees)); }
    void SetPositionAndRotation(const Vector3& _position, const Quaternion& _rotation);
    // World scale, exact for uniform scales.
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vectors::forward; }
    Vector3 right() const { return rotation() * Vectors::right; }
    Vector3 up() const { return rotation() * Vectors::up; }

    void Rotate(const Vector3& _degrees, Space _space = Space::Self);

    Vector3 TransformPoint(const Vector3& _point) const;
    Vector3 InverseTransformPoint(const Vector3& _point) const;
    Vector3 TransformDirection(const Vector3& _direction) const { return rotation() * _direction; }

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    // Grows whenever the world placement of this transform changes.
    std::uint64_t changeCount() const { return changes; }
    // Grows whenever any transform's world placement changes: one compare tells a system that
    // nothing moved since it last looked. Main thread only.
    static std::uint64_t anyChangeCount() { return anyChanges; }

private:
    friend class GameObject;
    void MarkDirty();

    GameObject& owner;
    Vector3 localPos{0.0f};
    Quaternion localRot{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScl{1.0f};
    mutable Matrix4 world{1.0f};
    mutable bool dirty = true;
    std::uint64_t changes = 0;
    static inline std::uint64_t anyChanges = 0;
};

} // namespace engine
