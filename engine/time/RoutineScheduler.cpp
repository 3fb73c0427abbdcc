/*
 * Drives coroutines through their waits, keeping for each started routine a stack on which a
 * nested routine sits above the one that awaits it. Step does all the resuming, for Start, Tick
 * and TickEndOfFrame alike, and loops until the top routine's wait is not over or the stack is
 * empty or stopped. Entries are erased only in Sweep, after a pass, so a routine may start or stop
 * others while the list is being walked.
 */
#include "engine/time/RoutineScheduler.h"

#include "engine/time/Time.h"

#include <algorithm>
#include <limits>

namespace engine
{

namespace
{
// Slack for rounding in summed frame steps: at time 0.4999999995 a wait until 0.5 already counts
// as over.
constexpr double kTimeEpsilon = 1e-9;

double SecondsUntil(const Routine::Wait& _wait, const TimeState& _time)
{
    switch (_wait.kind)
    {
    case Routine::WaitKind::Child:
        return std::numeric_limits<double>::infinity(); // the child's own wait counts
    case Routine::WaitKind::GameTime:
        // Dividing by the scale turns game time into real time: until 12 at time 10 with scale 0.5
        // gives 4 seconds.
        return _time.timeScale > 0.0f ? std::max(0.0, (_wait.until - _time.time) / _time.timeScale)
                                      : std::numeric_limits<double>::infinity();
    case Routine::WaitKind::RealTime:
        return std::max(0.0, _wait.until - _time.realtimeSinceStartup);
    default:
        return 0.0;
    }
}

bool IsDue(const Routine::Wait& _wait, const TimeState* _time, bool _endOfFrame)
{
    const int frame = _time ? _time->frameCount : 0;
    switch (_wait.kind)
    {
    case Routine::WaitKind::None:
        // A routine not yet resumed, or a parent whose child has just ended, goes on at once in
        // either pass.
        return true;
    case Routine::WaitKind::EndOfFrame:
        return _endOfFrame;
    case Routine::WaitKind::Child:
        return false;
    default:
        break;
    }
    // Without a time the frame counts as 0, so a wait begun in frame 0 returns here before _time
    // is read.
    if (_endOfFrame || frame <= _wait.frame)
    {
        return false;
    }
    switch (_wait.kind)
    {
    case Routine::WaitKind::Frame:
        return true;
    case Routine::WaitKind::GameTime:
        return _time->time + kTimeEpsilon >= _wait.until;
    case Routine::WaitKind::RealTime:
        return _time->realtimeSinceStartup + kTimeEpsilon >= _wait.until;
    case Routine::WaitKind::Until:
        return !_wait.condition || _wait.condition();
    default:
        return false;
    }
}
} // namespace

RoutineScheduler::RoutineId RoutineScheduler::Start(Owner _owner, Routine&& _routine)
{
    if (!_routine.valid())
    {
        return 0;
    }
    auto entry = std::make_unique<Entry>();
    entry->owner = _owner;
    entry->id = nextId++;
    entry->stack.push_back(std::move(_routine));
    // Stays valid while the first step starts other routines and entries grows, because each Entry
    // has its own heap allocation.
    Entry& started = *entry;
    entries.push_back(std::move(entry));
    Step(started, Time::Current(), false);
    return started.stack.empty() || started.stopped ? 0 : started.id;
}

void RoutineScheduler::Step(Entry& _entry, const TimeState* _time, bool _endOfFrame)
{
    _entry.running = true;
    while (!_entry.stopped && !_entry.stack.empty())
    {
        Routine& top = _entry.stack.back();
        Routine::promise_type& promise = top.promise();
        if (top.done())
        {
            // An exception in a nested routine ends the whole stack: its parents are released
            // without being resumed.
            if (promise.failed)
            {
                if (onError)
                {
                    onError("a timed routine ended with an exception");
                }
                _entry.stopped = true;
                break;
            }
            _entry.stack.pop_back();
            if (!_entry.stack.empty())
            {
                // Clears the parent's Child wait, so the next turn resumes it instead of reaching
                // for a child already taken.
                _entry.stack.back().promise().wait = {};
            }
            continue;
        }
        if (promise.wait.kind == Routine::WaitKind::Child)
        {
            // The stack takes over ownership of the child. push_back may move the routines, so top
            // is stale afterwards and the loop fetches it anew.
            Routine child = std::move(*promise.child);
            delete promise.child;
            promise.child = nullptr;
            _entry.stack.push_back(std::move(child)); // runs at once, like a started routine
            continue;
        }
        if (!IsDue(promise.wait, _time, _endOfFrame))
        {
            break;
        }
        // Cleared before resuming, as clearing it afterwards would wipe the wait the routine sets
        // while it runs.
        promise.wait = {};
        top.Resume();
        _endOfFrame = false; // a routine resumed at the end of a frame waits for the next one
    }
    _entry.running = false;
    if (_entry.stopped)
    {
        // Stop and StopAll only set the flag on a running entry, since a coroutine's frame may be
        // destroyed only while it is suspended, as it is by now.
        Release(_entry);
    }
}

void RoutineScheduler::Release(Entry& _entry)
{
    _entry.stopped = true;
    // Innermost first: a parent's frame must not outlive the child it waits on.
    while (!_entry.stack.empty())
    {
        _entry.stack.pop_back();
    }
}

void RoutineScheduler::Stop(RoutineId _id)
{
    for (auto& entry : entries)
    {
        if (entry->id == _id && !entry->stopped)
        {
            entry->stopped = true;
            if (!entry->running)
            {
                Release(*entry);
            }
        }
    }
}

void RoutineScheduler::StopAll(Owner _owner)
{
    for (auto& entry : entries)
    {
        if (entry->owner == _owner && !entry->stopped)
        {
            entry->stopped = true;
            if (!entry->running)
            {
                Release(*entry);
            }
        }
    }
}

int RoutineScheduler::CountFor(Owner _owner) const
{
    return static_cast<int>(std::count_if(
        entries.begin(), entries.end(),
        [&](const auto& _e) { return _e->owner == _owner && !_e->stopped && !_e->stack.empty(); }));
}

int RoutineScheduler::Count() const
{
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [](const auto& _e) { return !_e->stopped && !_e->stack.empty(); }));
}

void RoutineScheduler::Tick(const TimeState& _time)
{
    // Routines started during this pass have already run their first step.
    const size_t count = entries.size();
    // Goes by index because a Start inside Step can reallocate entries, which would invalidate
    // iterators.
    for (size_t i = 0; i < count; ++i)
    {
        Entry& entry = *entries[i];
        if (!entry.stopped && !entry.running && !entry.stack.empty())
        {
            Step(entry, &_time, false);
        }
    }
    Sweep();
}

void RoutineScheduler::TickEndOfFrame(const TimeState& _time)
{
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i)
    {
        Entry& entry = *entries[i];
        // The innermost routine's wait decides, as the parents below it hold Child waits.
        if (!entry.stopped && !entry.running && !entry.stack.empty() &&
            entry.stack.back().promise().wait.kind == Routine::WaitKind::EndOfFrame)
        {
            Step(entry, &_time, true);
        }
    }
    Sweep();
}

void RoutineScheduler::Sweep()
{
    // Running entries stay, since a Step further up the call chain still refers to them.
    std::erase_if(entries, [](const auto& _e) { return !_e->running && (_e->stopped || _e->stack.empty()); });
}

double RoutineScheduler::SecondsUntilDue(const TimeState& _time) const
{
    double soonest = std::numeric_limits<double>::infinity();
    for (const std::unique_ptr<Entry>& entry : entries)
    {
        if (entry->stopped || entry->stack.empty() || entry->stack.back().done())
        {
            continue;
        }
        soonest = std::min(soonest, SecondsUntil(entry->stack.back().promise().wait, _time));
    }
    return soonest;
}

} // namespace engine
