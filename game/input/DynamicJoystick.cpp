/*
 * Shifts the background after a finger that has gone too far, then leaves the input itself to the
 * base class.
 */
#include "game/input/DynamicJoystick.h"

#include "engine/ui/RectTransform.h"

#include <cmath>

namespace jetwash
{

engine::Vector2 FollowFingerOffset(float _magnitude, engine::Vector2 _normalised, engine::Vector2 _radius,
                                   float _moveThreshold)
{
    if (_magnitude <= _moveThreshold)
    {
        return {0.0f, 0.0f};
    }
    // Only the excess moves the background: magnitude 1.5, threshold 1 and radius 100 give 50
    // units towards the finger.
    return _normalised * (_magnitude - _moveThreshold) * _radius;
}

void DynamicJoystick::MoveThreshold(float _value)
{
    moveThreshold = std::fabs(_value);
}

void DynamicJoystick::Start()
{
    MoveThreshold(moveThreshold);
    FloatingJoystick::Start();
}

void DynamicJoystick::HandleInput(float _magnitude, engine::Vector2 _normalised, engine::Vector2 _radius,
                                  engine::GameObject* _cam)
{
    if (background)
    {
        const engine::Vector2 offset = FollowFingerOffset(_magnitude, _normalised, _radius, moveThreshold);
        background->SetAnchoredPosition(background->anchoredPosition() + offset);
    }
    // The magnitude was measured before the shift, so a drag past the rim still yields full input.
    BaseJoystick::HandleInput(_magnitude, _normalised, _radius, _cam);
}

} // namespace jetwash
