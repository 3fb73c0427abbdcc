#pragma once

// The game controllers plugged in, opened through SDL's game-controller API so that they send
// axis and button events. The window starts the subsystem with itself (opening every pad that is
// already there) and hands each device event over as it pumps; without a window (headless runs,
// most tests) nothing is started and no device is needed. Main thread only; each call is linear
// in the few pads open.

#include "engine/platform/PlatformEvent.h"

namespace engine
{

class Gamepads
{
public:
    // Starts the game-controller subsystem and opens the pads already plugged in. False, with a
    // warning in the log, when it cannot start: the game then plays without pads.
    static bool Start();
    // Closes every pad and the subsystem; nothing when it was not started.
    static void Stop();
    // Opens a pad that came (once, however often it is announced) or closes one that went.
    static void HandleDeviceEvent(const GamepadDeviceEvent& _event);
    static int openCount();
};

} // namespace engine
