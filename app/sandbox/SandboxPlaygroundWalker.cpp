#include "sandbox/SandboxPlaygroundWalker.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace jetwash::sandbox
{

using engine::Input;
using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

namespace
{
constexpr float kMaxPitch = 80.0f;
// Keeps the capsule pressed onto the ground, so walking down a step stays grounded.
constexpr float kGroundedFall = 1.0f;
} // namespace

void PlaygroundWalker::Start()
{
    body = GetComponent<engine::CharacterController>();
    Look(0.0f, 0.0f);
}

void PlaygroundWalker::Look(float _yaw, float _pitch)
{
    yaw += _yaw;
    pitch = std::clamp(pitch + _pitch, -kMaxPitch, kMaxPitch);
    transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    if (view)
    {
        view->SetLocalEulerAngles({pitch, 0.0f, 0.0f});
    }
}

Vector3 PlaygroundWalker::WalkInput() const
{
    Vector3 input(0.0f);
    if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow))
    {
        input.z += 1.0f;
    }
    if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow))
    {
        input.z -= 1.0f;
    }
    if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow))
    {
        input.x += 1.0f;
    }
    if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow))
    {
        input.x -= 1.0f;
    }
    const float length = glm::length(input);
    return length > 1.0f ? input / length : input;
}

void PlaygroundWalker::MouseLook()
{
    // Not the left button: that one sprays and presses the HUD's buttons.
    if (Input::GetMouseButtonDown(engine::MouseButton::kRight) || Input::GetKeyDown(KeyCode::Tab))
    {
        Input::SetCursorLocked(!Input::cursorLocked());
    }
    if (Input::cursorLocked())
    {
        // Relative motion, so a turn goes on past the window's edge. Screen y grows upwards;
        // moving the mouse up looks up (a smaller pitch).
        const Vector2 delta = Input::mouseDelta();
        Look(delta.x * lookDegreesPerPixel, -delta.y * lookDegreesPerPixel);
    }
}

void PlaygroundWalker::Update()
{
    MouseLook();
    if (!body)
    {
        return;
    }
    const float dt = engine::Time::deltaTime();
    fallSpeed = body->isGrounded() ? kGroundedFall : fallSpeed - engine::Physics::gravity().y * dt;
    const Vector3 walk = transform().TransformDirection(WalkInput()) * walkSpeed;
    body->Move((walk + Vector3(0.0f, -fallSpeed, 0.0f)) * dt);
}

} // namespace jetwash::sandbox
