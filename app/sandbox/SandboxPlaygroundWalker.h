#pragma once

// The playground's body: a character capsule walked with WASD or the arrow keys relative to
// where it faces, falling under gravity, turned by the mouse while the cursor is locked (the
// right button or Tab toggles the lock, Escape releases it). The view is a child at eye
// height that takes the pitch; the body takes the yaw. While locked the pointer is hidden and
// held and the turn follows the mouse's relative motion, so it never stops at the window's
// edge.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine
{
class CharacterController;
}

namespace jetwash::sandbox
{

class PlaygroundWalker : public engine::Behaviour
{
public:
    engine::Transform* view = nullptr;
    float walkSpeed = 3.0f; // metres per second
    float lookDegreesPerPixel = 0.15f;
    float pitch = 0.0f; // degrees, down positive
    float yaw = 0.0f;   // degrees

    // Turns by _yaw and _pitch degrees (pitch kept within +-80).
    void Look(float _yaw, float _pitch);

    void Start() override;
    void Update() override;

private:
    engine::Vector3 WalkInput() const;
    void MouseLook();

    engine::CharacterController* body = nullptr;
    float fallSpeed = 0.0f;
};

} // namespace jetwash::sandbox
