#pragma once

// Base of every collider. A collider takes part in queries and in the simulation while it is
// enabled on an active object, placed where its object's transform says (position, rotation
// and scale) and on its object's layer. Without a Rigidbody on the same object it is static;
// with one it is that body's shape. The current PhysicsWorld owns the physics side of it from
// OnEnable to OnDisable; the collider owns its settings. Setters are cheap: the shape is
// rebuilt at the next sync.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>

namespace engine
{

class PhysicsWorld;
class Rigidbody;

namespace physics_detail
{
struct Body;
}

enum class ColliderShape
{
    Box,
    Sphere,
    Capsule,
    Mesh,
    Character
};

class Collider : public Behaviour
{
public:
    ~Collider() override;

    ColliderShape shape() const { return shapeKind; }
    bool isTrigger() const { return trigger; }
    void SetIsTrigger(bool _trigger);
    // The enabled Rigidbody on the same object, or nullptr.
    Rigidbody* attachedRigidbody() const;
    // In the current physics world (enabled, active, shape valid).
    bool isInWorld() const;

    void OnEnable() override;
    void OnDisable() override;

    // The physics module's view of it while attached, or nullptr.
    const physics_detail::Body* physicsBody() const { return body.get(); }

protected:
    explicit Collider(ColliderShape _shape);
    // The shape's settings changed: rebuild it at the next sync.
    void MarkShapeDirty();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class CharacterController;

    const ColliderShape shapeKind;
    bool trigger = false;
    PhysicsWorld* world = nullptr;
    std::unique_ptr<physics_detail::Body> body; // made by the world while attached
};

} // namespace engine
