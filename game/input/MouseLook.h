#pragma once

// The look settings and state of the player's controller: turns the body about its up axis and
// the camera about its right axis from the virtual axes "Mouse X", "Mouse Y" and
// "SwipeMagnitude", with a limit on looking up and down, optional smoothing and the cursor lock.
// The cursor starts free, so the HUD's buttons can be clicked; a click on the 3D view (not on a
// button, and not a drag) locks it, Escape frees it, and so does anything that takes the
// pointer back (a pause, a panel, an advert): it then stays free until the next such click.

#include "engine/core/Math.h"

namespace engine
{
class Transform;
}

namespace jetwash
{

struct MouseLook
{
    float XSensitivity = 2.0f;
    float YSensitivity = 2.0f;
    bool clampVerticalRotation = true;
    float MinimumX = -90.0f;
    float MaximumX = 90.0f;
    bool smooth = false;
    float smoothTime = 5.0f;
    bool lockCursor = true;

    engine::Quaternion m_CharacterTargetRot{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion m_CameraTargetRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_cursorIsLocked = false;
    float startHorSensitvity = 2.0f;
    float startVerSensitivity = 2.0f;

    void Init(const engine::Transform& _character, const engine::Transform& _camera);
    void LookRotation(engine::Transform& _character, engine::Transform& _camera);
    // An offset on the sensitivities recorded by Init; 0 restores them.
    void UpdateSensitvity(float _val);
    void SetCursorLock(bool _value);
    // Keeps the platform's cursor lock in step: Escape releases it, a primary click on the view
    // locks it.
    void UpdateCursorLock();

    // A press that moves further than this (pixels) before it lifts is a drag, not a click.
    static constexpr float kClickSlop = 10.0f;

    engine::Quaternion ClampRotationAroundXAxis(engine::Quaternion _q) const;

private:
    void InternalLockUpdate();
    bool ClickedOnView();

    engine::Vector2 pressPosition{0.0f, 0.0f};
    bool pressOnView = false; // the left button went down over no HUD button
};

} // namespace jetwash
