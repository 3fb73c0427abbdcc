/*
 * Keeps the listeners in one static vector, in the order they were added, and walks a copy of it
 * for each event. A listener removed during a dispatch is still called for that event if its turn
 * has not come.
 */
#include "engine/platform/PlatformEvents.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine
{

namespace
{
struct Entry
{
    int id;
    PlatformEventListener listener;
};

std::vector<Entry>& Listeners()
{
    static std::vector<Entry> listeners;
    return listeners;
}
int nextListenerId = 1;
} // namespace

int PlatformEvents::AddListener(PlatformEventListener _listener)
{
    // Ids count up and are not reused, so a stale id removes nobody else's listener.
    const int id = nextListenerId++;
    Listeners().push_back({id, std::move(_listener)});
    return id;
}

void PlatformEvents::RemoveListener(int _id)
{
    auto& listeners = Listeners();
    listeners.erase(
        std::remove_if(listeners.begin(), listeners.end(), [&](const Entry& _e) { return _e.id == _id; }),
        listeners.end());
}

void PlatformEvents::Dispatch(const PlatformEvent& _event)
{
    // A copy, so that listeners may change the list while it is walked.
    const std::vector<Entry> snapshot = Listeners();
    for (const Entry& entry : snapshot)
    {
        // Calling an empty std::function throws, and AddListener does not reject one.
        if (entry.listener)
        {
            entry.listener(_event);
        }
    }
}

} // namespace engine
