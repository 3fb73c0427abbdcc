#pragma once

// The platform's events, handed to whoever listens (input, and anything else that needs the
// raw stream). The window dispatches each event it pumps, after handling its own part; tests
// may dispatch synthetic ones. Main thread only.

#include "engine/platform/PlatformEvent.h"

#include <functional>

namespace engine
{

using PlatformEventListener = std::function<void(const PlatformEvent& _event)>;

class PlatformEvents
{
public:
    // Returns an id for RemoveListener. Listeners are called in the order they were added.
    static int AddListener(PlatformEventListener _listener);
    static void RemoveListener(int _id);
    // Calls every listener with the event. A listener may add or remove listeners while being
    // called; those take effect from the next event. Cost: a copy of the listener list.
    static void Dispatch(const PlatformEvent& _event);
};

} // namespace engine
