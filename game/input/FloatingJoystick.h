#pragma once

// A stick that appears where the finger goes down and hides when it lifts.

#include "game/input/BaseJoystick.h"

namespace jetwash
{

class FloatingJoystick : public BaseJoystick
{
public:
    void Start() override;
    void OnPointerDown(engine::PointerEventData& _event) override;
    void OnPointerUp(engine::PointerEventData& _event) override;
};

} // namespace jetwash
