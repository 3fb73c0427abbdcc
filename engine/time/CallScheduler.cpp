/*
 * Keeps delayed calls in one unsorted list, each stamped with a due game time and the frame it was
 * scheduled in, and runs them from Tick. Cancelling or finishing only marks an entry. The marked
 * ones are erased at the end of Tick, so indices hold while callbacks schedule or cancel.
 */
#include "engine/time/CallScheduler.h"

#include "engine/time/Time.h"

#include <algorithm>

#include <algorithm>
#include <limits>

namespace engine
{

void CallScheduler::Schedule(Owner _owner, const Key& _key, std::function<void()> _call, double _delay,
                             double _repeatRate)
{
    calls.push_back(Call{_owner, _key, std::move(_call), Time::time() + std::max(0.0, _delay), _repeatRate,
                         Time::frameCount()});
}

void CallScheduler::Cancel(Owner _owner, const Key& _key)
{
    for (Call& call : calls)
    {
        if (call.owner == _owner && call.key == _key)
        {
            call.cancelled = true;
        }
    }
}

void CallScheduler::CancelAll(Owner _owner)
{
    for (Call& call : calls)
    {
        if (call.owner == _owner)
        {
            call.cancelled = true;
        }
    }
}

bool CallScheduler::IsPending(Owner _owner, const Key& _key) const
{
    return std::any_of(calls.begin(), calls.end(),
                       [&](const Call& _c) { return !_c.cancelled && _c.owner == _owner && _c.key == _key; });
}

bool CallScheduler::IsPending(Owner _owner) const
{
    return std::any_of(calls.begin(), calls.end(),
                       [&](const Call& _c) { return !_c.cancelled && _c.owner == _owner; });
}

void CallScheduler::Tick(const TimeState& _time)
{
    // Calls appended by a callback lie beyond this count and wait for a later Tick.
    const size_t count = calls.size();
    for (size_t i = 0; i < count; ++i)
    {
        Call& call = calls[i];
        if (call.cancelled || _time.frameCount <= call.frame || _time.time + 1e-9 < call.due)
        {
            continue;
        }
        // The entry is advanced or retired before its callback runs, so a callback can cancel its
        // own repeat. Adding to the old due time avoids drift: due 1.0 with rate 0.5, run at 1.1,
        // gives 1.5 and not 1.6.
        if (call.repeatRate > 0.0)
        {
            call.due += call.repeatRate;
        }
        else
        {
            call.cancelled = true;
        }
        // The call may schedule more calls, which reallocates the list.
        std::function<void()> fn = call.call;
        fn();
    }
    std::erase_if(calls, [](const Call& _c) { return _c.cancelled; });
}

double CallScheduler::SecondsUntilDue(const TimeState& _time) const
{
    double soonest = std::numeric_limits<double>::infinity();
    if (_time.timeScale <= 0.0f)
    {
        return soonest;
    }
    for (const Call& call : calls)
    {
        if (!call.cancelled)
        {
            // Dividing by the scale turns game seconds into real ones: 3 left at scale 0.5 is 6.
            soonest = std::min(soonest, std::max(0.0, (call.due - _time.time) / _time.timeScale));
        }
    }
    return soonest;
}

} // namespace engine
