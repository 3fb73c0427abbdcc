#pragma once

namespace jetwash
{

// Which axes a stick reports.
enum class AxisOptions : int
{
    Both = 0,
    Horizontal = 1,
    Vertical = 2
};

// How a variable stick places its background.
enum class JoystickType : int
{
    Fixed = 0,
    Floating = 1,
    Dynamic = 2
};

} // namespace jetwash
