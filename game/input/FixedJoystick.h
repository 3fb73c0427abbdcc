#pragma once

// The stick whose background keeps its designed place.

#include "game/input/BaseJoystick.h"

namespace jetwash
{

class FixedJoystick : public BaseJoystick
{
};

} // namespace jetwash
