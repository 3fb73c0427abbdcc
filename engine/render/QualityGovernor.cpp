#include "engine/render/QualityGovernor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine
{

namespace
{
// The value below which _share of the values lie (nearest rank).
double Quantile(std::vector<double> _values, double _share)
{
    const size_t rank = static_cast<size_t>(std::ceil(_share * static_cast<double>(_values.size())));
    const size_t index = std::clamp<size_t>(rank, 1, _values.size()) - 1;
    std::nth_element(_values.begin(), _values.begin() + static_cast<std::ptrdiff_t>(index), _values.end());
    return _values[index];
}
} // namespace

QualityGovernor::QualityGovernor(int _startStep, int _stepCount, QualityTuning _tuning)
    : tuning(_tuning), stepCount(std::max(1, _stepCount)), current(std::clamp(_startStep, 0, stepCount - 1)),
      changedAt(0.0), closedUntil(static_cast<size_t>(stepCount), -std::numeric_limits<double>::infinity()),
      closedFor(static_cast<size_t>(stepCount), _tuning.returnBlockSeconds)
{
}

void QualityGovernor::AddFrame(double _now, double _workMs)
{
    // 1. The first frame starts the clock; frames older than either stretch are forgotten.
    if (!started)
    {
        started = true;
        changedAt = _now;
    }
    frames.push_back({_now, _workMs});
    const double keep = std::max(tuning.slowSeconds, tuning.roomSeconds);
    while (!frames.empty() && frames.front().end < _now - keep)
    {
        frames.pop_front();
    }
    const double sinceChange = _now - changedAt;

    // 2. Slow for long enough: one step down, and the step left is closed for a while.
    if (current + 1 < stepCount && sinceChange >= tuning.slowSeconds)
    {
        const std::vector<double> recent = Recent(_now, tuning.slowSeconds);
        if (!recent.empty() && Quantile(recent, 0.5) > tuning.targetMs)
        {
            const size_t left = static_cast<size_t>(current);
            closedUntil[left] = _now + closedFor[left];
            closedFor[left] *= 2.0;
            MoveTo(current + 1, _now);
            return;
        }
    }

    // 3. Clear room for longer: one step up, unless that step is still closed.
    if (current > 0 && sinceChange >= tuning.roomSeconds &&
        _now >= closedUntil[static_cast<size_t>(current - 1)])
    {
        const std::vector<double> recent = Recent(_now, tuning.roomSeconds);
        if (!recent.empty() && Quantile(recent, 0.9) < tuning.targetMs * tuning.roomShare)
        {
            MoveTo(current - 1, _now);
        }
    }
}

std::vector<double> QualityGovernor::Recent(double _now, double _seconds) const
{
    std::vector<double> work;
    for (const Frame& frame : frames)
    {
        if (frame.end >= _now - _seconds)
        {
            work.push_back(frame.workMs);
        }
    }
    if (static_cast<int>(work.size()) < tuning.minimumFrames)
    {
        work.clear();
    }
    return work;
}

void QualityGovernor::MoveTo(int _step, double _now)
{
    current = _step;
    changedAt = _now;
    frames.clear();
}

} // namespace engine
