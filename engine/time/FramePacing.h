#pragma once

// Lets the windowed frame loop rest while nothing changes. Something whose state moves on every
// frame without showing it in the picture (a level in play, with its game-time countdowns and
// physics) asks for the next frame with KeepRunning; the loop reads and clears the request once
// a frame. Main thread only; every call is constant.

#include <limits>

namespace engine
{

class FramePacing
{
public:
    static void KeepRunning() { requested = true; }
    // Something that will change the picture by itself in _seconds of real time (the next
    // sweep of a shine) asks to be woken by then; the earliest request of a frame counts.
    static void WakeIn(double _seconds) { wakeIn = _seconds < wakeIn ? _seconds : wakeIn; }
    static double TakeWakeIn()
    {
        const double was = wakeIn;
        wakeIn = std::numeric_limits<double>::infinity();
        return was;
    }
    static bool TakeKeepRunning()
    {
        const bool was = requested;
        requested = false;
        return was;
    }

private:
    static inline bool requested = false;
    static inline double wakeIn = std::numeric_limits<double>::infinity();
};

} // namespace engine
