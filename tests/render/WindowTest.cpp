// The window as the app sees it, on SDL's offscreen driver where there is no display:
// events pushed through SDL's own queue, handled by PumpEvents.

#include "Harness.h"

#include "engine/platform/Application.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using engine::Application;
using engine::Window;

namespace
{

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::WindowOptions options;
        options.width = 320;
        options.height = 200;
        options.hidden = true;
        options.vsync = false;
        std::string error;
        window = Window::Create(options, &error);
        ASSERT_TRUE(window) << error;
        window->PumpEvents(); // whatever opening the window queued
        window->onPause = [this](bool _paused)
        {
            pauses.push_back(_paused);
        };
        window->onScreenshotKey = [this]
        {
            ++screenshots;
        };
        Application::ResetQuitRequest();
    }
    void TearDown() override
    {
        window.reset();
        Application::ResetQuitRequest();
    }

    static void PushWindowEvent(SDL_WindowEventID _what)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(_what);
        SDL_PushEvent(&event);
    }
    static void PushKey(SDL_Keycode _key, bool _repeat = false)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = _key;
        event.key.repeat = _repeat ? 1 : 0;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<Window> window;
    std::vector<bool> pauses;
    int screenshots = 0;
};

TEST_F(WindowTest, FocusLossAndMinimisePauseOnceAndComingBackResumes)
{
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window->PumpEvents();
    EXPECT_EQ(pauses, std::vector<bool>{true});
    EXPECT_TRUE(window->isPaused());

    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->PumpEvents();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    // A phone sending the app to the background.
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&background);
    window->PumpEvents();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(Application::isQuitRequested());
}

TEST_F(WindowTest, ClosingTheWindowAsksTheAppToQuit)
{
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    window->PumpEvents();
    EXPECT_TRUE(Application::isQuitRequested());

    Application::ResetQuitRequest();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window->PumpEvents();
    EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(WindowTest, F11TogglesFullScreenAndF12AsksForAScreenshotOncePerPress)
{
    testing_support::LogCapture log;
    const bool before = window->isFullscreen();
    PushKey(SDLK_F11);
    window->PumpEvents();
    // The offscreen driver may refuse full screen; then the window says so and stays as it was.
    EXPECT_TRUE(window->isFullscreen() != before || log.Contains("cannot change full screen"));
    PushKey(SDLK_F11);
    window->PumpEvents();
    EXPECT_EQ(window->isFullscreen(), before);

    PushKey(SDLK_F12);
    PushKey(SDLK_F12, true); // held: the key repeats
    window->PumpEvents();
    EXPECT_EQ(screenshots, 1);
}

TEST_F(WindowTest, EveryEventReachesThePlatformListenersAndTheScreenFollowsTheDrawable)
{
    int seen = 0;
    const int id = engine::PlatformEvents::AddListener(
        [&seen](const void* _event) { seen += static_cast<const SDL_Event*>(_event)->type == SDL_KEYDOWN; });
    PushKey(SDLK_a);
    PushKey(SDLK_F12);
    window->PumpEvents();
    engine::PlatformEvents::RemoveListener(id);
    EXPECT_EQ(seen, 2);

    // The window is resizable: the screen follows a new size at the next pump.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 400, 240);
    window->PumpEvents();
    EXPECT_EQ(window->drawableWidth(), static_cast<int>(400 * window->dpiScale()));
    EXPECT_EQ(window->drawableHeight(), static_cast<int>(240 * window->dpiScale()));
    EXPECT_TRUE(SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_RESIZABLE);

    EXPECT_EQ(engine::Screen::width(), window->drawableWidth());
    EXPECT_EQ(engine::Screen::height(), window->drawableHeight());
    EXPECT_GE(window->dpiScale(), 1.0f);
}

} // namespace
