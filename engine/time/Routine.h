#pragma once

// Timed routines: C++20 coroutines that run across frames.
//
//   Routine Blink()
//   {
//       co_await Seconds{0.5};      // game time: stops while the time scale is 0
//       co_await RealSeconds{2.0};  // real time: runs on while paused
//       co_await NextFrame{};
//       co_await Other();           // runs Other to its end, then goes on
//   }
//
// A Routine is inert until a RoutineScheduler starts it; starting runs it at once up to its first
// wait. No wait ever ends in the frame in which it began.

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine
{

struct NextFrame
{
};
struct Seconds
{
    double seconds;
};
struct RealSeconds
{
    double seconds;
};
struct WaitUntil
{
    std::function<bool()> condition;
};
struct EndOfFrame
{
};

class [[nodiscard]] Routine
{
public:
    enum class WaitKind
    {
        None,
        Frame,
        GameTime,
        RealTime,
        Until,
        EndOfFrame,
        Child
    };

    struct Wait
    {
        WaitKind kind = WaitKind::None;
        int frame = 0;      // frame in which the wait began
        double until = 0.0; // game or real time at which it ends
        std::function<bool()> condition;
    };

    struct promise_type
    {
        Wait wait;
        Routine* child = nullptr; // owned; set while awaiting a nested routine
        bool failed = false;

        ~promise_type();
        Routine get_return_object()
        {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failed = true; }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(Seconds _wait);
        std::suspend_always await_transform(RealSeconds _wait);
        std::suspend_always await_transform(WaitUntil _wait);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(Routine&& _child);
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle _handle) : handle(_handle) {}
    Routine(Routine&& _other) noexcept : handle(std::exchange(_other.handle, {})) {}
    Routine& operator=(Routine&& _other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle); }
    bool done() const { return !handle || handle.done(); }
    promise_type& promise() const { return handle.promise(); }
    void Resume() const { handle.resume(); }

private:
    Handle handle;
};

} // namespace engine
