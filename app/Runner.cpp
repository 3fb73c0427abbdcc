#include "Runner.h"

#include "GameScenes.h"
#include "NoticeLine.h"
#include "Screenshot.h"
#include "sandbox/SandboxScene.h"

#include "engine/animation/AnimationWorld.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/ui/EventSystem.h"
#include "game/content/GameContent.h"

#include <initializer_list>
#include <iostream>
#include <memory>
#include <vector>

namespace jetwash
{

namespace
{
constexpr double kHeadlessFrameStep = 1.0 / 60.0;
// The process ends with this when the player's progress could not be saved on quitting.
constexpr int kExitUnsaved = 3;

// The window and its GL context; both empty when headless.
struct Display
{
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::RenderBackend> backend;
};

bool OpenDisplay(const Options& _options, Display& _display)
{
    engine::WindowOptions windowOptions;
    windowOptions.width = _options.windowWidth;
    windowOptions.height = _options.windowHeight;
    windowOptions.fullscreen = _options.fullscreen;
    std::string error;
    _display.window = engine::Window::Create(windowOptions, &error);
    if (!_display.window)
    {
        std::cerr << "jetwash: " << error << " (use --headless to run without a window)\n";
        return false;
    }
    _display.backend = engine::CreateGlRenderBackend(&error);
    if (!_display.backend)
    {
        std::cerr << "jetwash: " << error << "\n";
        return false;
    }
    engine::SdlInput::InstallPlatformHooks();
    return true;
}

// The engine's services. They are made before the world, so that the scenes' colliders,
// particle systems, animators and sounds join them, and outlive it.
struct Services
{
    explicit Services(std::unique_ptr<engine::RenderBackend> _backend, bool _headless)
        : renderer(std::move(_backend)), audio(_headless)
    {
    }

    engine::Renderer renderer;
    engine::InputSystem input;
    engine::ui::EventSystem uiEvents;
    engine::AudioEngine audio; // silent when headless; without a sound device, silent too
    engine::PhysicsWorld physics;
    engine::ParticleWorld particles;
    engine::AnimationWorld animation;
};

// Adds the systems in the order the frame runs them and removes them in reverse.
class SystemsInWorld
{
public:
    SystemsInWorld(engine::World& _world, std::initializer_list<engine::FrameSystem*> _systems)
        : world(_world), systems(_systems)
    {
        for (engine::FrameSystem* system : systems)
        {
            world.AddSystem(*system);
        }
    }
    ~SystemsInWorld()
    {
        for (auto it = systems.rbegin(); it != systems.rend(); ++it)
        {
            world.RemoveSystem(**it);
        }
    }
    SystemsInWorld(const SystemsInWorld&) = delete;
    SystemsInWorld& operator=(const SystemsInWorld&) = delete;

private:
    engine::World& world;
    std::vector<engine::FrameSystem*> systems;
};

// Runs frames until the app is asked to quit or the frame limit is reached.
void RunFrames(const Options& _options, engine::World& _world, engine::ManualClock& _manualClock,
               engine::Window* _window, engine::Renderer& _renderer)
{
    bool screenshotAsked = false;
    if (_window)
    {
        _window->onPause = [&_world](bool _paused)
        {
            _world.Pause(_paused);
            if (_paused)
            {
                engine::Notices::Hold("paused", "Paused while the window is in the background");
            }
            else
            {
                engine::Notices::Release("paused");
            }
        };
        _window->onScreenshotKey = [&screenshotAsked]
        {
            screenshotAsked = true;
        };
    }
    for (long long frame = 0;
         !engine::Application::isQuitRequested() && (!_options.frames || frame < *_options.frames); ++frame)
    {
        if (_window)
        {
            _window->PumpEvents();
        }
        if (_options.headless)
        {
            _manualClock.Advance(kHeadlessFrameStep);
        }
        _world.Frame();
        if (_window)
        {
            _renderer.backend().Present();
            _window->SwapBuffers();
        }
        if (screenshotAsked)
        {
            screenshotAsked = false;
            TakeScreenshotInDataDir(_renderer, std::cout);
        }
    }
    if (_window)
    {
        _window->onPause = nullptr;
        _window->onScreenshotKey = nullptr;
        engine::Notices::Release("paused");
    }
}
} // namespace

int RunGame(const Options& _options)
{
    using namespace engine;
    // First: a signal during start-up asks for a quit instead of killing the game.
    Application::InstallQuitSignalHandlers();
    Debug::ForceLogEnabled(_options.verbose);
    if (!_options.dataDir.empty())
    {
        Application::SetPersistentDataPath(_options.dataDir);
    }

    // 1. Bad designer data stops start-up before anything opens.
    LoadedContent content;
    if (!_options.sandbox)
    {
        content = LoadGameContent(_options.contentDir.empty() ? DefaultContentDirectory()
                                                              : std::filesystem::path(_options.contentDir));
        if (!content.content)
        {
            std::cerr << "jetwash: " << content.error << "\n";
            return 1;
        }
    }
    if (_options.headless && !_options.screenshot.empty())
    {
        std::cerr << "--screenshot needs a window; it cannot be used with --headless\n";
        return 2;
    }

    // 2. The window and its context outlive the renderer, which outlives the world's textures.
    Display display;
    if (!_options.headless && !OpenDisplay(_options, display))
    {
        return 1;
    }
    const int inputListener = PlatformEvents::AddListener(SdlInput::HandleSdlEvent);
    Services services(std::move(display.backend), _options.headless);

    // 3. Headless runs on a manual clock: a fixed 60 frames per game second, as fast as it can.
    ManualClock manualClock;
    RealClock realClock;
    const Clock& clock = _options.headless ? static_cast<const Clock&>(manualClock) : realClock;

    int exitCode = 0;
    {
        World world(clock);
        // Input first, so the UI sees this frame's touches; audio last, after the listener moved.
        const SystemsInWorld systems(world, {&services.input, &services.uiEvents, &services.physics,
                                             &services.particles, &services.animation, &services.renderer,
                                             &services.audio});
        if (_options.sandbox)
        {
            RegisterSandboxScene(world.scenes(), {_options.sandboxSprayFrames});
        }
        else
        {
            RegisterGameScenes(world.scenes(), *content.content);
        }
        BuildNoticeLine(world.scenes().persistentScene());
        world.scenes().LoadScene(0);

        // 4. The frame loop, then the picture asked for, then the quitting callbacks (which save).
        RunFrames(_options, world, manualClock, display.window.get(), services.renderer);
        if (!_options.screenshot.empty() && !SaveScreenshot(services.renderer, _options.screenshot))
        {
            std::cerr << "jetwash: the screenshot could not be written to " << _options.screenshot << "\n";
            exitCode = 1;
        }
        world.Quit();
    }
    PlatformEvents::RemoveListener(inputListener);
    if (const std::string& unsaved = Application::unsavedOnQuit(); !unsaved.empty())
    {
        std::cerr << "jetwash: quitting without saving everything: " << unsaved << "\n";
        exitCode = kExitUnsaved;
    }
    return exitCode;
}

} // namespace jetwash
