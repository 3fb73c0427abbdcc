#pragma once

// A stick whose kind is chosen at run time (SetMode): fixed, floating or dynamic. Between
// touches the background rests where it was designed.

#include "game/input/BaseJoystick.h"

namespace jetwash
{

class VariableJoystick : public BaseJoystick
{
public:
    float moveThreshold = 1.0f;
    JoystickType joystickType = JoystickType::Fixed;

    float MoveThreshold() const { return moveThreshold; }
    void MoveThreshold(float _value);
    void SetMode(JoystickType _joystickType);

    void Start() override;
    void OnPointerDown(engine::PointerEventData& _event) override;
    void OnPointerUp(engine::PointerEventData& _event) override;

protected:
    void HandleInput(float _magnitude, engine::Vector2 _normalised, engine::Vector2 _radius,
                     engine::GameObject* _cam) override;

private:
    engine::Vector2 fixedPosition{0.0f, 0.0f};
};

} // namespace jetwash
