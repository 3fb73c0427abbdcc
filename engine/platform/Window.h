#pragma once

// The game's window with its OpenGL context (3.3 core, or GLES 3.0 where that is what the
// platform has), high-DPI aware. PumpEvents translates each SDL event once into a
// PlatformEvent, handles the app's own part of it (HandleEvent) and then hands it to
// PlatformEvents' listeners: closing the window asks the app to quit, losing focus or being
// minimised pauses it, coming back resumes it, F11 toggles full screen and F12 asks for a
// screenshot; game controllers are opened with it and as they are plugged in (Gamepads). It
// keeps Screen at the drawable size. One window at a time; main thread only.

#include "engine/platform/PlatformEvent.h"

#include <functional>
#include <memory>
#include <string>

namespace engine
{

struct WindowOptions
{
    std::string title = "Game"; // the app names itself
    int width = 1280;           // points
    int height = 720;
    bool fullscreen = false;
    bool hidden = false; // for tests: a context without a visible window
    bool vsync = true;
    bool openGlEsOnly = false; // an OpenGL ES 3.0 context as on phones, never desktop GL
};

class Window
{
public:
    // Nothing, with the reason, when no window or GL context can be had (no display, no GL).
    static std::unique_ptr<Window> Create(const WindowOptions& _options, std::string* _error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles the events that arrived since the last call. Cost: linear in the events.
    void PumpEvents();
    // Sleeps until an event is queued or _seconds have passed, leaving the event for
    // PumpEvents; false on the timeout.
    bool WaitForEvent(double _seconds);
    // The window's own part of one event (PumpEvents calls it before the listeners hear the
    // event; tests may call it with synthetic events).
    void HandleEvent(const PlatformEvent& _event);
    void SwapBuffers();

    int drawableWidth() const { return pixelWidth; }
    int drawableHeight() const { return pixelHeight; }
    float dpiScale() const { return scale; }
    bool isFullscreen() const { return fullscreen; }
    void SetFullscreen(bool _fullscreen);
    // The refresh rate of the display the window is on, in frames a second; 60 when the
    // platform does not say.
    int refreshRate() const;
    // The app pause state as the window last reported it.
    bool isPaused() const { return paused; }
    // Whether the window system asked for the picture again since the last call (a loop that
    // draws only changes shows its last frame once more).
    bool TakeExposed()
    {
        const bool was = exposed;
        exposed = false;
        return was;
    }

    // Called with true when the app goes to the background (focus lost, minimised), false when
    // it comes back; once per change.
    std::function<void(bool)> onPause;
    // F12.
    std::function<void()> onScreenshotKey;

    // Relative mouse mode for mouse look: the pointer hidden and held in the focused window,
    // motion reported as deltas only, so a turn never stops at the window's edge. Where the
    // platform cannot hold the pointer it is confined and hidden instead (a turn then stops at
    // the edge). False when no window system is up. Global to the app, as SDL's is.
    static bool SetRelativeMouse(bool _relative);
    static bool relativeMouse();
    // Whether a touch screen is attached (once the window system is up).
    static bool hasTouchDevice();

private:
    Window() = default;
    void RefreshSize();
    void SetPaused(bool _paused);

    void* window = nullptr;  // SDL_Window
    void* context = nullptr; // SDL_GLContext
    int pixelWidth = 1;
    int pixelHeight = 1;
    float scale = 1.0f;
    bool fullscreen = false;
    bool paused = false;
    bool exposed = false;
};

} // namespace engine
