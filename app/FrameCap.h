#pragma once

// Keeps a windowed loop at or under a frame rate when the swap does not wait for the display
// (no vsync, or a driver that ignores it, as software GL under Xvfb does): without it a menu's
// animations would draw as fast as the CPU allows. With a working vsync the swap already took
// the frame's time and there is nothing left to wait. Frames are due on a steady beat; a frame
// that runs late starts the beat again from its end, so one slow frame is not followed by a
// burst. A menu nobody is touching (only shines and tweens moving) runs at one modest rate on a
// beat of the clock itself, shared by every idle animation: 20 frames a second keep a shine's
// sweep smooth, and each frame draws every animation's step at once.

#include <cmath>
#include <limits>

namespace jetwash
{

class FrameCap
{
public:
    explicit FrameCap(double _framesPerSecond) : fullRate(_framesPerSecond > 1.0 ? _framesPerSecond : 60.0) {}

    // Seconds to wait after the frame that ended at _now before the next one starts; a quiet
    // frame (no input of late, nothing asking for every frame) is due at the lower rate.
    double RestAfterFrame(double _now, bool _quiet)
    {
        if (_quiet && fullRate > kQuietRate)
        {
            beat = kNoBeat; // the full rate starts its own beat again
            const double rest = (std::floor(_now * kQuietRate) + 1.0) / kQuietRate - _now;
            return rest < kShortestRest ? 0.0 : rest;
        }
        const double due = beat + 1.0 / fullRate;
        if (due <= _now)
        {
            beat = _now;
            return 0.0;
        }
        beat = due;
        const double rest = due - _now;
        return rest < kShortestRest ? 0.0 : rest;
    }

    // After a rest of another kind (waiting for input), the beat starts again.
    void Restart() { beat = kNoBeat; }

private:
    // Not worth a trip through the scheduler.
    static constexpr double kShortestRest = 0.0005;
    static constexpr double kNoBeat = -std::numeric_limits<double>::infinity();
    static constexpr double kQuietRate = 20.0;

    double fullRate;
    double beat = kNoBeat; // when the latest frame started on the beat, or is due to
};

} // namespace jetwash
