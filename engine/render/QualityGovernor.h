#pragma once

// Chooses a step of the quality ladder from the frame times it is fed, to hold a frame rate:
// a step down once the frames have been slow for a while, a step up only after a longer while
// with clear room. A step left for being slow is not tried again for some seconds, twice as
// long each time it proves slow again, so the choice settles instead of flicking between two
// steps. Frames are judged by their median (down) and their 90th percentile (up), so a lone
// hitch (a scene loading) moves nothing. Plain arithmetic on a few seconds of frames; no GL.

#include <deque>
#include <vector>

namespace engine
{

struct QualityTuning
{
    double targetMs = 1000.0 / 30.0;  // the frame time to hold
    double slowSeconds = 1.5;         // a median over the target for this long steps down
    double roomSeconds = 5.0;         // a 90th percentile under the room for this long steps up
    double roomShare = 0.6;           // the room: this share of the target
    double returnBlockSeconds = 20.0; // a step left for being slow is closed for this long, doubled each time
    int minimumFrames = 5;            // fewer frames than this in a stretch judge nothing
};

class QualityGovernor
{
public:
    // Steps run from 0 (best) to _stepCount - 1 (cheapest).
    QualityGovernor(int _startStep, int _stepCount, QualityTuning _tuning = {});

    // A frame whose work took _workMs ended at _now (seconds, rising).
    void AddFrame(double _now, double _workMs);
    int step() const { return current; }

private:
    struct Frame
    {
        double end;
        double workMs;
    };
    // The work of the frames that ended in the last _seconds, or none when there are too few.
    std::vector<double> Recent(double _now, double _seconds) const;
    void MoveTo(int _step, double _now);

    QualityTuning tuning;
    int stepCount;
    int current;
    double changedAt;
    bool started = false;
    std::deque<Frame> frames;        // since the last change of step
    std::vector<double> closedUntil; // by step: not to be stepped up to before then
    std::vector<double> closedFor;   // by step: how long it is closed the next time it proves slow
};

} // namespace engine
