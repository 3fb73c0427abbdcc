/*
 * Holds callbacks until a tick finds them due. Post stamps each item with a due time, a running
 * number and the first tick that may run it. Tick splits the items under the mutex but runs the
 * due ones after releasing it, so a callback may post more work without deadlock.
 */
#include "engine/services/MainThreadQueue.h"

#include "engine/time/Time.h"

#include <algorithm>

namespace engine::services
{

MainThreadQueue::MainThreadQueue() : mainThread(std::this_thread::get_id())
{
}

void MainThreadQueue::Post(double _delay, std::function<void()> _work)
{
    if (!_work)
    {
        return;
    }
    // On the main thread the frame's own clock is current; elsewhere the last tick's is.
    const TimeState* state = IsMainThread() ? Time::Current() : nullptr;
    std::lock_guard lock(mutex);
    // The larger value is used because the frame clock may already be ahead of the last tick.
    const double base = state ? std::max(state->realtimeSinceStartup, lastNow) : lastNow;
    // Work posted with no delay during tick 5 is due at once but has firstTick 6. A negative delay
    // counts as zero.
    items.push_back({base + std::max(0.0, _delay), nextOrder++, tick + 1, std::move(_work)});
}

void MainThreadQueue::Tick(double _now)
{
    std::vector<Item> due;
    {
        std::lock_guard lock(mutex);
        ++tick;
        // The clock does not run backwards, even if a smaller _now is passed.
        lastNow = std::max(lastNow, _now);
        const auto ready = [this](const Item& _item)
        {
            return _item.due <= lastNow && _item.firstTick <= tick;
        };
        std::vector<Item> waiting;
        for (Item& item : items)
        {
            (ready(item) ? due : waiting).push_back(std::move(item));
        }
        items = std::move(waiting);
    }
    // std::sort is not stable, so equal due times need the running number to keep posting order.
    std::sort(due.begin(), due.end(),
              [](const Item& _a, const Item& _b)
              { return _a.due != _b.due ? _a.due < _b.due : _a.order < _b.order; });
    for (Item& item : due)
    {
        item.work();
    }
}

double MainThreadQueue::now() const
{
    std::lock_guard lock(mutex);
    return lastNow;
}

int MainThreadQueue::pendingCount() const
{
    std::lock_guard lock(mutex);
    return static_cast<int>(items.size());
}

void MainThreadQueue::Clear()
{
    std::lock_guard lock(mutex);
    items.clear();
}

} // namespace engine::services
