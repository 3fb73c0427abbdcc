#pragma once

// How long the windowed frame loop may sleep after a frame, waiting for input. It rests only
// when nothing can change: no input for a second, the frame drew exactly what the one before
// drew (so no animation, tween, shine, particle or countdown text moved), nobody asked for the
// next frame (a level in play does), and no scene load, routine or delayed call is due sooner.
// A rest is at most a quarter second, so anything that counts frame time in Update (frame time
// is capped at a third of a second) still counts it in full. Headless runs and scripted input
// never rest: they step on their own clock.

#include <cstdint>
#include <limits>
#include <optional>

namespace jetwash
{

class IdlePacing
{
public:
    static constexpr double kQuietAfterInput = 1.0;
    static constexpr double kLongestRest = 0.25;
    // Rests shorter than this are not worth a trip through the event queue.
    static constexpr double kShortestRest = 0.002;

    void OnInput(double _now) { lastInput = _now; }

    // No input for a while and nothing asking for every frame: what moves is only animation.
    bool IsQuiet(double _now, bool _keepRunning) const
    {
        return !_keepRunning && _now - lastInput >= kQuietAfterInput;
    }

    // Seconds to wait for an event after the frame just drawn; 0 to go straight on.
    double RestAfterFrame(double _now, std::uint64_t _signature, double _secondsUntilWork, bool _keepRunning)
    {
        const bool changed = !lastSignature || *lastSignature != _signature;
        lastSignature = _signature;
        if (changed || _keepRunning || _now - lastInput < kQuietAfterInput)
        {
            return 0.0;
        }
        const double rest = _secondsUntilWork < kLongestRest ? _secondsUntilWork : kLongestRest;
        return rest < kShortestRest ? 0.0 : rest;
    }

private:
    std::optional<std::uint64_t> lastSignature;
    double lastInput = -std::numeric_limits<double>::infinity();
};

} // namespace jetwash
