#pragma once

// A floating stick whose background follows the finger once it is dragged past moveThreshold
// radii from the centre.

#include "game/input/FloatingJoystick.h"

namespace jetwash
{

class DynamicJoystick : public FloatingJoystick
{
public:
    float moveThreshold = 1.0f;

    float MoveThreshold() const { return moveThreshold; }
    void MoveThreshold(float _value);

    void Start() override;

protected:
    void HandleInput(float _magnitude, engine::Vector2 _normalised, engine::Vector2 _radius,
                     engine::GameObject* _cam) override;
};

// The background's move when a drag passes the threshold, shared with the variable stick.
engine::Vector2 FollowFingerOffset(float _magnitude, engine::Vector2 _normalised, engine::Vector2 _radius,
                                   float _moveThreshold);

} // namespace jetwash
