#pragma once

// Keeps a windowed loop at or under a frame rate when the swap does not wait for the display
// (no vsync, or a driver that ignores it, as software GL under Xvfb does): without it a menu's
// animations would draw as fast as the CPU allows. With a working vsync the swap already took
// the frame's time and there is nothing left to wait. Frames are due on a steady beat; a frame
// that runs late starts the beat again from its end, so one slow frame is not followed by a
// burst. A menu nobody is touching (only shines and tweens moving) runs at half the rate: its
// animations look the same at 30 frames a second and cost half as much.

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
        const double rate = _quiet && fullRate > kQuietRate ? kQuietRate : fullRate;
        const double due = beat + 1.0 / rate;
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
    static constexpr double kQuietRate = 30.0;

    double fullRate;
    double beat = kNoBeat; // when the latest frame started on the beat, or is due to
};

} // namespace jetwash
