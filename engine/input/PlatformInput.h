#pragma once

// Feeds Input from the platform's events: register HandleEvent as a PlatformEvents listener.
// A finger (its device and the device's id for it) becomes a small finger number, the lowest
// free one at touch down. Losing focus lifts every touch, key and button, since their releases
// happen elsewhere; regaining it applies a cursor lock again. Game controllers feed Input's pad
// state as they come, go, move and press. Main thread only; each event
// costs constant time or a walk over the few live fingers.

#include "engine/platform/PlatformEvent.h"

namespace engine
{

class PlatformInput
{
public:
    static void HandleEvent(const PlatformEvent& _event);

    // Cursor lock through the window's relative mouse mode, and whether a touch device exists.
    // Call once the window is up.
    static void InstallPlatformHooks();

    // Forgets the finger mapping (tests).
    static void Reset();
};

} // namespace engine
