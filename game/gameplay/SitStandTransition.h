#pragma once

// The player's change between standing and sitting: over one second its capsule's radius
// follows a critically damped spring towards the new posture's and its scale moves there by
// the change's progress, both landing exactly at the end. A change started during another
// starts from the values reached. Seating or standing the body at once (a resumed level) is
// here too. The body is the caller's and is handed to each call. Main thread only; a step
// costs a few float operations and never allocates.

#include "engine/core/Math.h"

namespace engine
{
class CapsuleCollider;
class CharacterController;
class Transform;
} // namespace engine

namespace jetwash
{

class SitStandTransition
{
public:
    static constexpr float transitionDuration = 1.0f; // seconds
    // Seated, the whole player is scaled down and its capsule's radius (before the scale) grows.
    static constexpr float sitScale = 0.4f;
    static constexpr float sitRadius = 0.4f;
    static constexpr float standRadius = 0.2f;

    // What the change moves; any part may be missing (not owned).
    struct Body
    {
        engine::Transform* transform = nullptr;
        engine::CharacterController* controller = nullptr;
        engine::CapsuleCollider* capsule = nullptr;
    };

    // At once: seated at the sitting scale and radius, or standing at scale 1 with the radii
    // the template gave.
    static void Place(const Body& _body, bool _sitting);

    // Starts a change towards the posture.
    void Begin(bool _sitting);
    // One frame of a running change; nothing once it has ended.
    void Step(const Body& _body, float _deltaTime);

    bool isTransitioning() const { return transitioning; }
    float transitionProgress() const { return progress; } // 0 to 1
    float velocity() const { return radiusVelocity; }     // the radius spring's running speed
    float targetRadius() const { return radius; }
    const engine::Vector3& targetScale() const { return scale; }

private:
    float radius = standRadius;
    engine::Vector3 scale{1.0f};
    float radiusVelocity = 0.0f;
    bool transitioning = false;
    float progress = 0.0f;
};

} // namespace jetwash
