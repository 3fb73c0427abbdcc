#pragma once

// A list of listeners that a widget calls when something happens to it (a button's click, a
// toggle's change). Listeners can be added, removed by the id AddListener returned, or all
// removed at once, also from inside a listener: Invoke calls the listeners that were there
// when it started and skips the ones removed meanwhile. Cost: linear in the listeners.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine
{

template <class... Args> class UiEvent
{
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint32_t;

    // An empty function is not added; 0 is returned for it.
    ListenerId AddListener(Listener _listener)
    {
        if (!_listener)
        {
            return 0;
        }
        listeners.push_back({++lastId, std::move(_listener)});
        return lastId;
    }
    void RemoveListener(ListenerId _id)
    {
        std::erase_if(listeners, [_id](const Entry& _e) { return _e.id == _id; });
    }
    void RemoveAllListeners() { listeners.clear(); }
    int listenerCount() const { return static_cast<int>(listeners.size()); }

    void Invoke(Args... _args)
    {
        const std::vector<Entry> snapshot = listeners;
        for (const Entry& e : snapshot)
        {
            if (Contains(e.id))
            {
                e.call(_args...);
            }
        }
    }

private:
    struct Entry
    {
        ListenerId id;
        Listener call;
    };

    bool Contains(ListenerId _id) const
    {
        for (const Entry& e : listeners)
        {
            if (e.id == _id)
            {
                return true;
            }
        }
        return false;
    }

    std::vector<Entry> listeners;
    ListenerId lastId = 0;
};

} // namespace engine
