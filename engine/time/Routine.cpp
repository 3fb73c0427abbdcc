/*
 * Turns each co_await into a Wait record in the promise and suspends; whoever resumes the routine
 * reads that record to decide when. A Routine owns its coroutine frame, and the promise owns a
 * nested Routine until it is taken over, so destroying the outer one frees both.
 */
#include "engine/time/Routine.h"

#include "engine/time/Time.h"

namespace engine
{

namespace
{
Routine::Wait MakeWait(Routine::WaitKind _kind, double _until = 0.0)
{
    Routine::Wait wait;
    wait.kind = _kind;
    // Stamped so that a scheduler can tell whether a later frame has begun.
    wait.frame = Time::frameCount();
    wait.until = _until;
    return wait;
}
} // namespace

Routine::promise_type::~promise_type()
{
    delete child;
}

std::suspend_always Routine::promise_type::await_transform(NextFrame)
{
    wait = MakeWait(WaitKind::Frame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Seconds _wait)
{
    wait = MakeWait(WaitKind::GameTime, Time::time() + _wait.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(RealSeconds _wait)
{
    wait = MakeWait(WaitKind::RealTime, Time::realtimeSinceStartup() + _wait.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil _wait)
{
    wait = MakeWait(WaitKind::Until);
    wait.condition = std::move(_wait.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame)
{
    wait = MakeWait(WaitKind::EndOfFrame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& _child)
{
    delete child;
    // Held by pointer because Routine is still incomplete where promise_type is declared.
    child = new Routine(std::move(_child));
    wait = MakeWait(WaitKind::Child);
    return {};
}

Routine& Routine::operator=(Routine&& _other) noexcept
{
    if (this != &_other)
    {
        if (handle)
        {
            handle.destroy();
        }
        // Emptying the source leaves a single owner, so the frame is destroyed once.
        handle = std::exchange(_other.handle, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (handle)
    {
        handle.destroy();
    }
}

} // namespace engine
