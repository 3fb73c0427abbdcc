#pragma once

// The window's raw events, forwarded to whoever listens (input, UI). Listeners receive a
// pointer to an SDL_Event, kept as void* so that no SDL header leaks into the callers'
// headers; cast it back inside an implementation file. Main thread only.

#include <functional>

namespace engine
{

using SdlEventListener = std::function<void(const void* _sdlEvent)>;

class PlatformEvents
{
public:
    // Returns an id for RemoveListener. Listeners are called in the order they were added.
    static int AddListener(SdlEventListener _listener);
    static void RemoveListener(int _id);
    // Calls every listener with the event (the window does this for each event it pumps;
    // tests may push synthetic SDL events through it). A listener may add or remove
    // listeners while being called; those take effect from the next event.
    static void Dispatch(const void* _sdlEvent);
};

} // namespace engine
