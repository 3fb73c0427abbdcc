#pragma once

// Tells a child that still gets on with its work from one that has stalled, for tests that wait
// on a program: it makes progress while it writes output or uses CPU time (itself or any process
// it started), so a loaded machine slows such a test down but never fails it. A child that is
// stopped, blocked or asleep for the whole limit has stalled.

#include <chrono>
#include <sys/types.h>

namespace testing_support
{

// CPU time in clock ticks used by _pid and its descendants, those reaped included; -1 when
// _pid is gone.
long long CpuTicksOfTree(pid_t _pid);

class ProgressWatch
{
public:
    ProgressWatch(pid_t _pid, std::chrono::milliseconds _limit);

    // The child wrote something.
    void Heard();
    // Samples the child's CPU time; true once the limit has passed with neither output nor CPU.
    bool Stalled();
    // How long to wait for output before sampling again.
    int PollMs() const;

private:
    pid_t pid;
    std::chrono::milliseconds limit;
    std::chrono::steady_clock::time_point since;
    long long ticks;
};

} // namespace testing_support
