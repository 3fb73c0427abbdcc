/*
 * Turns the look axes into yaw on the character and pitch on the camera, and decides when the
 * mouse cursor is captured. Init records the base sensitivities that UpdateSensitvity offsets, so
 * it has to come first. LookRotation reads both rotations, applies and clamps the turn, writes
 * them back and then updates the cursor. With lockCursor set, a click on the view captures the
 * cursor, and Escape or an outside release gives it up.
 */
#include "game/input/MouseLook.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/input/VirtualInput.h"

#include <cmath>

namespace jetwash
{

namespace
{
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

// Whether the pointer is over a button (or another control) of the UI.
bool OverControl(engine::Vector2 _point)
{
    const engine::GameObject* hit = engine::ui::EventSystem::RaycastTopmost(_point);
    // The topmost hit may be a label or image inside a button, so its ancestors are searched too.
    return hit && hit->GetComponentInParent<engine::ui::Selectable>() != nullptr;
}
} // namespace

void MouseLook::Init(const engine::Transform& _character, const engine::Transform& _camera)
{
    m_CharacterTargetRot = _character.localRotation();
    m_CameraTargetRot = _camera.localRotation();
    startHorSensitvity = XSensitivity;
    startVerSensitivity = YSensitivity;
}

void MouseLook::UpdateSensitvity(float _val)
{
    // Added to the recorded value, so offsets replace each other: from 2, an offset of 0.5 and
    // then 0.25 gives 2.25.
    XSensitivity = startHorSensitvity + _val;
    YSensitivity = startVerSensitivity + _val;
}

void MouseLook::LookRotation(engine::Transform& _character, engine::Transform& _camera)
{
    // Read afresh on each call, so rotations set elsewhere since the last one are kept.
    m_CharacterTargetRot = _character.localRotation();
    m_CameraTargetRot = _camera.localRotation();

    // Scales both axes: a magnitude of 8 gives a factor of 1, and 0 stops the look entirely.
    const float swipe = VirtualInput::GetAxis("SwipeMagnitude") * 0.125f;
    const float yRot = VirtualInput::GetAxis("Mouse X") * XSensitivity * swipe;
    const float xRot = VirtualInput::GetAxis("Mouse Y") * YSensitivity * swipe;

    m_CharacterTargetRot = m_CharacterTargetRot * engine::Euler(0.0f, yRot, 0.0f);
    m_CameraTargetRot = m_CameraTargetRot * engine::Euler(-xRot, 0.0f, 0.0f);
    if (clampVerticalRotation)
    {
        // The clamp returns a quaternion with w = 1, which is not unit length until normalised.
        m_CameraTargetRot = glm::normalize(ClampRotationAroundXAxis(m_CameraTargetRot));
    }

    if (smooth)
    {
        const float t = smoothTime * engine::Time::deltaTime();
        _character.SetLocalRotation(glm::slerp(_character.localRotation(), m_CharacterTargetRot, t));
        _camera.SetLocalRotation(glm::slerp(_camera.localRotation(), m_CameraTargetRot, t));
    }
    else
    {
        _character.SetLocalRotation(m_CharacterTargetRot);
        _camera.SetLocalRotation(m_CameraTargetRot);
    }
    UpdateCursorLock();
}

void MouseLook::SetCursorLock(bool _value)
{
    lockCursor = _value;
    // Released here because UpdateCursorLock does nothing once lockCursor is false. Setting it
    // true only lets a later click capture the cursor.
    if (!lockCursor)
    {
        engine::Input::SetCursorLocked(false);
    }
}

void MouseLook::UpdateCursorLock()
{
    if (lockCursor)
    {
        InternalLockUpdate();
    }
}

void MouseLook::InternalLockUpdate()
{
    if (m_cursorIsLocked && !engine::Input::cursorLocked())
    {
        m_cursorIsLocked = false; // Escape, a pause or an overlay took it: wait for a new click
    }
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape))
    {
        m_cursorIsLocked = false;
    }
    else if (ClickedOnView())
    {
        m_cursorIsLocked = true;
    }
    if (engine::Input::cursorLocked() != m_cursorIsLocked)
    {
        engine::Input::SetCursorLocked(m_cursorIsLocked);
    }
}

bool MouseLook::ClickedOnView()
{
    using engine::Input;
    namespace MouseButton = engine::MouseButton;
    if (Input::cursorLocked())
    {
        return false;
    }
    if (Input::GetMouseButtonDown(MouseButton::kLeft))
    {
        pressPosition = Input::mousePosition();
        pressOnView = !OverControl(pressPosition);
    }
    if (!Input::GetMouseButtonUp(MouseButton::kLeft) || !pressOnView)
    {
        return false;
    }
    // Cleared before the tests below, so each press is judged by one release, even if that release
    // is rejected.
    pressOnView = false;
    const engine::Vector2 at = Input::mousePosition();
    // A release too far from the press is a drag, and one over a control belongs to the UI.
    return glm::length(at - pressPosition) <= kClickSlop && !OverControl(at);
}

engine::Quaternion MouseLook::ClampRotationAroundXAxis(engine::Quaternion _q) const
{
    // A half turn has w = 0 and cannot be divided by it, so it is returned unclamped.
    if (_q.w == 0.0f)
    {
        return _q;
    }
    _q.x /= _q.w;
    _q.y /= _q.w;
    _q.z /= _q.w;
    _q.w = 1.0f;
    // After the division x is the tangent of half the pitch: 60 degrees gives 0.5 / 0.866 = 0.577,
    // whose arctangent of 30 doubles back to 60. A maximum of 45 would then store tan(22.5) =
    // 0.414.
    float angleX = 2.0f * kRadToDeg * std::atan(_q.x);
    angleX = engine::Mathf::Clamp(angleX, MinimumX, MaximumX);
    _q.x = std::tan(0.5f * kDegToRad * angleX);
    return _q;
}

} // namespace jetwash
