#pragma once

// Runs timed routines for their owners. The owner is an opaque key (a behaviour); stopping an
// owner's routines destroys their coroutine frames at once, or right after the step in which
// a routine stopped itself. Cost: each Tick visits every running routine once.

#include "engine/time/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

struct TimeState;

class RoutineScheduler
{
public:
    using Owner = const void*;
    using RoutineId = std::uint64_t;

    // Runs the routine at once up to its first wait; returns 0 if it ended before waiting.
    RoutineId Start(Owner _owner, Routine&& _routine);
    void Stop(RoutineId _id);
    void StopAll(Owner _owner);
    int CountFor(Owner _owner) const;
    int Count() const;

    // Resumes every routine whose wait is over (frame step 6).
    void Tick(const TimeState& _time);
    // Resumes routines that wait for the end of the frame (frame step 11).
    void TickEndOfFrame(const TimeState& _time);
    // Real seconds until the earliest wait may end: 0 for a frame or condition wait, infinity
    // with none (or only game-time waits while time stands still). Cost: one pass.
    double SecondsUntilDue(const TimeState& _time) const;

    // Told about a routine that ended with an exception.
    std::function<void(const std::string&)> onError;

private:
    struct Entry
    {
        Owner owner = nullptr;
        RoutineId id = 0;
        std::vector<Routine> stack; // back() runs; the ones below wait for it
        bool running = false;
        bool stopped = false;
    };

    void Step(Entry& _entry, const TimeState* _time, bool _endOfFrame);
    void Release(Entry& _entry);
    void Sweep();

    std::vector<std::unique_ptr<Entry>> entries;
    RoutineId nextId = 1;
};

} // namespace engine
