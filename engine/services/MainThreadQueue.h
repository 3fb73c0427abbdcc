#pragma once

// Work the stand-ins deliver later on the main thread: each item runs at the first tick that
// comes after it was posted and at or after its due time in real seconds. Posting is safe from
// any thread (the analytics worker posts main-thread continuations); Tick runs on the main
// thread only. Items run in due order, ties in posting order. Cost: Post is logarithmic, Tick
// linear in what is due.

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::services
{

class MainThreadQueue
{
public:
    MainThreadQueue();

    // Runs _work once _delay real seconds have passed, never in the tick that is running now.
    void Post(double _delay, std::function<void()> _work);
    void Post(std::function<void()> _work) { Post(0.0, std::move(_work)); }

    // Main thread: runs what is due at _now (real seconds since start-up).
    void Tick(double _now);
    // The real time of the current or last tick.
    double now() const;
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread; }
    int pendingCount() const;
    // Drops everything still pending (shutting down).
    void Clear();

private:
    struct Item
    {
        double due;
        std::uint64_t order;
        std::uint64_t firstTick;
        std::function<void()> work;
    };

    mutable std::mutex mutex;
    std::vector<Item> items; // guarded by mutex
    std::uint64_t nextOrder = 0;
    std::uint64_t tick = 0;
    double lastNow = 0.0;
    std::thread::id mainThread;
};

} // namespace engine::services
