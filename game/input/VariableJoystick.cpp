/*
 * Moves the joystick's background according to the current mode and leaves the stick handling
 * itself to BaseJoystick. Start records the designed position, a press in a non-fixed mode brings
 * the background to the finger, and the release puts it back. In dynamic mode the background is
 * also shifted while input is handled.
 */
#include "game/input/VariableJoystick.h"

#include "engine/ui/RectTransform.h"
#include "game/input/DynamicJoystick.h"

#include <cmath>

namespace jetwash
{

void VariableJoystick::MoveThreshold(float _value)
{
    // The sign is dropped, so -2 is stored as 2 and the threshold can't be negative.
    moveThreshold = std::fabs(_value);
}

void VariableJoystick::SetMode(JoystickType _joystickType)
{
    joystickType = _joystickType;
    if (background)
    {
        // Undoes any shift left by the previous mode.
        background->SetAnchoredPosition(fixedPosition);
    }
    SetBackgroundShown(true);
}

void VariableJoystick::Start()
{
    BaseJoystick::Start();
    if (background)
    {
        // Must be recorded before SetMode, which moves the background to fixedPosition; that is
        // still (0, 0) at this point.
        fixedPosition = background->anchoredPosition();
    }
    SetMode(joystickType);
}

void VariableJoystick::OnPointerDown(engine::PointerEventData& _event)
{
    if (joystickType != JoystickType::Fixed)
    {
        if (background)
        {
            // Moved before the base class handles the press, so that it finds the background
            // already in its new place.
            background->SetAnchoredPosition(ScreenPointToAnchoredPosition(_event.position));
        }
        SetBackgroundShown(true);
    }
    BaseJoystick::OnPointerDown(_event);
}

void VariableJoystick::OnPointerUp(engine::PointerEventData& _event)
{
    if (joystickType != JoystickType::Fixed)
    {
        if (background)
        {
            background->SetAnchoredPosition(fixedPosition);
        }
        SetBackgroundShown(true);
    }
    BaseJoystick::OnPointerUp(_event);
}

void VariableJoystick::HandleInput(float _magnitude, engine::Vector2 _normalised, engine::Vector2 _radius,
                                   engine::GameObject* _cam)
{
    if (joystickType == JoystickType::Dynamic && background)
    {
        const engine::Vector2 offset = FollowFingerOffset(_magnitude, _normalised, _radius, moveThreshold);
        // The offset is added to the current position, so successive shifts add up until the
        // release restores fixedPosition.
        background->SetAnchoredPosition(background->anchoredPosition() + offset);
    }
    BaseJoystick::HandleInput(_magnitude, _normalised, _radius, _cam);
}

} // namespace jetwash
