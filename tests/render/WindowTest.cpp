// The window as the app sees it, on SDL's offscreen driver where there is no display: its own
// handling of engine events, and SDL's queue pumped through the translation to the listeners.

#include "Harness.h"

#include "engine/platform/Application.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <variant>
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

    void Send(engine::WindowChange _change) { window->HandleEvent(engine::WindowEvent{_change}); }
    void Key(engine::KeyCode _key, bool _repeat = false)
    {
        window->HandleEvent(engine::KeyEvent{_key, true, _repeat});
    }

    std::unique_ptr<Window> window;
    std::vector<bool> pauses;
    int screenshots = 0;
};

TEST_F(WindowTest, FocusLossAndMinimisePauseOnceAndComingBackResumes)
{
    using engine::WindowChange;
    Send(WindowChange::FocusLost);
    Send(WindowChange::Hidden);
    EXPECT_EQ(pauses, std::vector<bool>{true});
    EXPECT_TRUE(window->isPaused());

    Send(WindowChange::Shown);
    Send(WindowChange::FocusGained);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    // A phone sending the app to the background.
    Send(WindowChange::Backgrounded);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(Application::isQuitRequested());
}

TEST_F(WindowTest, ClosingTheWindowAsksTheAppToQuit)
{
    Send(engine::WindowChange::CloseAsked);
    EXPECT_TRUE(Application::isQuitRequested());

    Application::ResetQuitRequest();
    window->HandleEvent(engine::QuitEvent{});
    EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(WindowTest, F11TogglesFullScreenAndF12AsksForAScreenshotOncePerPress)
{
    using engine::KeyCode;
    testing_support::LogCapture log;
    const bool before = window->isFullscreen();
    Key(KeyCode::F11);
    // The offscreen driver may refuse full screen; then the window says so and stays as it was.
    EXPECT_TRUE(window->isFullscreen() != before || log.Contains("cannot change full screen"));
    Key(KeyCode::F11);
    EXPECT_EQ(window->isFullscreen(), before);

    Key(KeyCode::F12);
    Key(KeyCode::F12, true); // held: the key repeats
    window->HandleEvent(engine::KeyEvent{KeyCode::F12, false, false});
    EXPECT_EQ(screenshots, 1);
}

TEST_F(WindowTest, ReleasingTheMouseAlwaysShowsThePointerAgain)
{
    // The offscreen driver cannot hold the pointer: the window confines and hides it instead.
    testing_support::LogCapture log;
    ASSERT_TRUE(Window::SetRelativeMouse(true));
    EXPECT_TRUE(Window::relativeMouse() || log.Contains("cannot hold the mouse, confining it instead"));
    EXPECT_TRUE(Window::relativeMouse() || SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE);

    ASSERT_TRUE(Window::SetRelativeMouse(false));
    EXPECT_FALSE(Window::relativeMouse());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_FALSE(SDL_GetWindowGrab(SDL_GL_GetCurrentWindow()));
}

TEST_F(WindowTest, EveryEventReachesThePlatformListenersAndTheScreenFollowsTheDrawable)
{
    // Through SDL's own queue: each event translated once, the window's part done first.
    std::vector<engine::PlatformEvent> heard;
    const int id = engine::PlatformEvents::AddListener(
        [this, &heard](const engine::PlatformEvent& _event)
        {
            EXPECT_EQ(screenshots, std::holds_alternative<engine::KeyEvent>(_event) ? 1 : 0);
            heard.push_back(_event);
        });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F12;
    SDL_PushEvent(&key);
    key.key.keysym.sym = SDLK_CAPSLOCK; // no use to anyone: not passed on
    SDL_PushEvent(&key);
    window->PumpEvents();
    engine::PlatformEvents::RemoveListener(id);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0] == engine::PlatformEvent(engine::KeyEvent{engine::KeyCode::F12, true, false}));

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
