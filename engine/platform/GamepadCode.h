#pragma once

// The game controller's axes and buttons the engine knows, shared by the platform's events and
// Input. The layout is the common twin-stick pad's: A at the bottom of the face buttons, B on the
// right, X on the left, Y at the top, whatever the maker prints on them.

namespace engine
{

enum class GamepadAxis
{
    LeftX,        // -1 left .. 1 right
    LeftY,        // -1 down .. 1 up
    RightX,       // -1 left .. 1 right
    RightY,       // -1 down .. 1 up
    LeftTrigger,  // 0 released .. 1 fully pulled
    RightTrigger, // 0 released .. 1 fully pulled
    Count
};

enum class GamepadButton
{
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

} // namespace engine
