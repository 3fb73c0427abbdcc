/*
 * Owns an SDL window and its OpenGL context, and turns SDL events into the app's quit, pause,
 * resize and key actions. Create() builds in steps and undoes the finished ones when a later one
 * fails; the destructor takes them down in reverse. Size changes go through RefreshSize(), which
 * passes them on to Screen, and pause changes through SetPaused(), which drops repeats. The mouse
 * and touch functions are static and work on SDL's global state, so they check for themselves that
 * video is up.
 */
#include "engine/platform/Window.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Gamepads.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEventTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <variant>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature. That test sits in its
// own nested #if because a compiler without __has_feature could not parse it. Left undefined, the
// name reads as 0 in #if.
#define ENGINE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_LEAK_CHECKED 1
#endif
#endif

#if ENGINE_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine
{

namespace
{
SDL_Window* AsWindow(void* _window)
{
    return static_cast<SDL_Window*>(_window);
}

// The GL driver allocates a little that it never frees, and closing the window unloads it, so
// that a leak checker could no longer name those allocations. In leak-checked builds every
// library loaded when the context is made stays in memory until exit, and the driver
// suppressions match them by name.
void KeepGlDriverLoadedForLeakChecks()
{
#if ENGINE_LEAK_CHECKED
    dl_iterate_phdr(
        [](dl_phdr_info* _info, size_t, void*)
        {
            // The main program is listed with an empty name and needs no pinning.
            if (_info->dlpi_name && _info->dlpi_name[0] != '\0')
            {
                // RTLD_NOLOAD loads nothing new and only finds what is already there;
                // RTLD_NODELETE then marks it to stay mapped. The handle is dropped on purpose, as
                // nothing will close it.
                dlopen(_info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
#endif
}

// Without a display SDL falls back to its offscreen driver, where a game window would run
// unseen; only hidden windows and an explicit SDL_VIDEODRIVER=offscreen (tests) may use it.
bool RunsUnseen()
{
    // Needs the video system started, as there is no current driver before that. Driver
    // "offscreen" with the variable unset gives true; with the variable set to "x11,offscreen" it
    // gives false.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return driver && std::string_view(driver) == "offscreen" &&
           !(asked && std::string_view(asked).find("offscreen") != std::string_view::npos);
}

bool TryContext(SDL_Window* _window, bool _es, SDL_GLContext& _context)
{
    // These attributes are global in SDL and are read when a context is created, so a second try
    // must set all three again over those of the first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        _es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, _es ? 0 : 3);
    _context = SDL_GL_CreateContext(_window);
    return _context != nullptr;
}
} // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& _options, std::string* _error)
{
    auto fail = [&](const std::string& _why) -> std::unique_ptr<Window>
    {
        if (_error)
        {
            *_error = _why;
        }
        return nullptr;
    };
    // SDL counts the starts of each subsystem, so every failure after this one must quit them once
    // to keep the count even.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        return fail(std::string("cannot start the video system: ") + SDL_GetError());
    }
    if (!_options.hidden && RunsUnseen())
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail("cannot open a window: no display found through DISPLAY or WAYLAND_DISPLAY");
    }
    // Set before the window is made, because the window's pixel format can depend on them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= _options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (_options.fullscreen)
    {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // A width of 0 becomes 64 and one of 20000 becomes 16384.
    const int width = std::clamp(_options.width, 64, 16384);
    const int height = std::clamp(_options.height, 64, 16384);
    SDL_Window* sdlWindow = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                             SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!sdlWindow)
    {
        // Copied before the clean-up, whose own SDL calls could replace the message.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail("cannot open a window: " + why);
    }
    SDL_GLContext context = nullptr;
    // Desktop GL is tried first and GLES is the fallback; with openGlEsOnly the first try is
    // skipped. If both fail, the error reported is that of the GLES try.
    const bool desktop = !_options.openGlEsOnly && TryContext(sdlWindow, false, context);
    if (!desktop && !TryContext(sdlWindow, true, context))
    {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail("cannot create an OpenGL 3.3 or OpenGL ES 3.0 context: " + why);
    }
    // The swap interval applies to the current context, so the context is made current first.
    SDL_GL_MakeCurrent(sdlWindow, context);
    SDL_GL_SetSwapInterval(_options.vsync ? 1 : 0);
    KeepGlDriverLoadedForLeakChecks();

    // The constructor is private, which rules out make_unique.
    std::unique_ptr<Window> result(new Window());
    result->window = sdlWindow;
    result->context = context;
    result->fullscreen = _options.fullscreen;
    result->RefreshSize();
    Gamepads::Start(); // a window without pads still plays
    return result;
}

Window::~Window()
{
    // Pads are closed while SDL is still up, and the context goes before the window it was made
    // for.
    Gamepads::Stop();
    if (context)
    {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    }
    if (window)
    {
        SDL_DestroyWindow(AsWindow(window));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    Screen::ResetToDefault();
}

void Window::RefreshSize()
{
    int pointsW = 1;
    int pointsH = 1;
    SDL_GetWindowSize(AsWindow(window), &pointsW, &pointsH);
    SDL_GL_GetDrawableSize(AsWindow(window), &pixelWidth, &pixelHeight);
    // A window can report a size of 0; at least 1 keeps divisions by the size valid.
    pixelWidth = std::max(1, pixelWidth);
    pixelHeight = std::max(1, pixelHeight);
    // Pixels per point, taken from the width alone: 2560 pixels over 1280 points gives 2.0.
    scale = pointsW > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pointsW) : 1.0f;
    Screen::SetSize(pixelWidth, pixelHeight, scale);
}

void Window::SetPaused(bool _paused)
{
    // Minimising can bring both a focus loss and a hide; the second stops here, so onPause hears
    // of it once.
    if (paused == _paused)
    {
        return;
    }
    // Set before the callback, so that isPaused() already gives the new state inside it.
    paused = _paused;
    if (onPause)
    {
        onPause(_paused);
    }
}

void Window::SetFullscreen(bool _fullscreen)
{
    if (SDL_SetWindowFullscreen(AsWindow(window), _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    {
        // Changed only on success, so that the next F11 toggles from the state the window is
        // really in.
        fullscreen = _fullscreen;
    }
    else
    {
        Debug::LogWarning(std::string("cannot change full screen: ") + SDL_GetError());
    }
    RefreshSize();
}

void Window::PumpEvents()
{
    SDL_Event sdlEvent;
    while (SDL_PollEvent(&sdlEvent))
    {
        if (const std::optional<PlatformEvent> event = TranslateSdlEvent(sdlEvent))
        {
            // Comes before the listeners, so that on a resize they already find the new size in
            // Screen.
            HandleEvent(*event);
            PlatformEvents::Dispatch(*event);
        }
    }
}

int Window::refreshRate() const
{
    constexpr int kUnknownRate = 60;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window));
    // SDL gives a rate of 0 when it does not know it, so that counts as a failure like the other
    // two.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
    {
        return kUnknownRate;
    }
    return mode.refresh_rate;
}

bool Window::WaitForEvent(double _seconds)
{
    // 0.25 gives 250 ms, a negative time gives 0 and returns at once, and a wait over 10 seconds
    // ends after 10. The null event below leaves what arrived in the queue.
    const int milliseconds = static_cast<int>(std::clamp(_seconds, 0.0, 10.0) * 1000.0);
    return SDL_WaitEventTimeout(nullptr, milliseconds) == 1;
}

void Window::HandleEvent(const PlatformEvent& _event)
{
    if (std::holds_alternative<QuitEvent>(_event))
    {
        Application::Quit();
    }
    else if (const auto* windowEvent = std::get_if<WindowEvent>(&_event))
    {
        switch (windowEvent->change)
        {
        case WindowChange::CloseAsked:
            Application::Quit();
            break;
        case WindowChange::FocusLost:
        case WindowChange::Hidden:
        case WindowChange::Backgrounded:
            SetPaused(true);
            break;
        case WindowChange::FocusGained:
        case WindowChange::Shown:
        case WindowChange::Foregrounded:
            SetPaused(false);
            break;
        case WindowChange::Resized:
            RefreshSize();
            break;
        case WindowChange::Exposed:
            // Stays set until TakeExposed() clears it, so several requests between two calls
            // become one redraw.
            exposed = true;
            break;
        }
    }
    else if (const auto* pad = std::get_if<GamepadDeviceEvent>(&_event))
    {
        Gamepads::HandleDeviceEvent(*pad);
    }
    else if (const auto* key = std::get_if<KeyEvent>(&_event); key && key->down && !key->repeat)
    {
        // Only the first press gets here: with key repeats let in, holding F11 would flip the
        // window back and forth.
        if (key->key == KeyCode::F11)
        {
            SetFullscreen(!fullscreen);
        }
        else if (key->key == KeyCode::F12 && onScreenshotKey)
        {
            onScreenshotKey();
        }
    }
}

bool Window::SetRelativeMouse(bool _relative)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        return false;
    }
    // Null when no window of the app has focus; the grab is then skipped and only the pointer's
    // mode and visibility change.
    SDL_Window* focused = SDL_GetKeyboardFocus() ? SDL_GetKeyboardFocus() : SDL_GetMouseFocus();
    if (!_relative)
    {
        // Undoes either way of holding the pointer, whichever was taken.
        SDL_SetRelativeMouseMode(SDL_FALSE);
        if (focused)
        {
            SDL_SetWindowGrab(focused, SDL_FALSE);
        }
        SDL_ShowCursor(SDL_ENABLE);
        return true;
    }
    if (SDL_SetRelativeMouseMode(SDL_TRUE) == 0)
    {
        return true;
    }
    // In this fallback SDL's relative mode stays off, so relativeMouse() gives false although this
    // call returns true.
    Debug::LogWarning(std::string("cannot hold the mouse, confining it instead: ") + SDL_GetError());
    if (focused)
    {
        SDL_SetWindowGrab(focused, SDL_TRUE);
    }
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

bool Window::relativeMouse()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetRelativeMouseMode() == SDL_TRUE;
}

bool Window::hasTouchDevice()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetNumTouchDevices() > 0;
}

void Window::SwapBuffers()
{
    SDL_GL_SwapWindow(AsWindow(window));
}

} // namespace engine
