#include "Runner.h"

#include "GameScenes.h"
#include "sandbox/SandboxScene.h"

#include "engine/animation/AnimationWorld.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/Png.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/ui/EventSystem.h"
#include "game/content/GameContent.h"

#include <charconv>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>

namespace jetwash
{

namespace
{
constexpr double kHeadlessFrameStep = 1.0 / 60.0;

bool SavePicture(engine::Renderer& _renderer, const std::filesystem::path& _path)
{
    const auto image = _renderer.ReadPixels();
    if (!image)
    {
        engine::Debug::LogError("screenshot: no frame has been drawn");
        return false;
    }
    const engine::Bytes png = engine::EncodePng(*image);
    const engine::FileResult written = engine::WriteFileAtomically(_path, png);
    if (!written.ok)
    {
        engine::Debug::LogError("screenshot: cannot write " + _path.string() + ": " + written.error);
        return false;
    }
    engine::Debug::Log("screenshot: " + _path.string());
    return true;
}

std::filesystem::path ScreenshotInDataDir()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof(name), "jetwash-%Y%m%d-%H%M%S.png", &local);
    return std::filesystem::path(engine::Application::persistentDataPath()) / "screenshots" / name;
}
} // namespace

bool ParseWindowSize(const std::string& _text, int& _width, int& _height)
{
    const auto x = _text.find('x');
    if (x == std::string::npos)
    {
        return false;
    }
    int w = 0;
    int h = 0;
    const char* begin = _text.data();
    const char* end = begin + _text.size();
    const auto first = std::from_chars(begin, begin + x, w);
    const auto second = std::from_chars(begin + x + 1, end, h);
    if (first.ec != std::errc() || first.ptr != begin + x || second.ec != std::errc() || second.ptr != end ||
        w < 64 || h < 64 || w > 16384 || h > 16384)
    {
        return false;
    }
    _width = w;
    _height = h;
    return true;
}

int RunGame(const Options& _options)
{
    using namespace engine;
    Debug::ForceLogEnabled(_options.verbose);
    if (!_options.dataDir.empty())
    {
        Application::SetPersistentDataPath(_options.dataDir);
    }
    Application::InstallQuitSignalHandlers();
    // Bad designer data stops start-up before anything opens.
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

    // The window and its context outlive the renderer, which outlives the world's textures.
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderBackend> backend;
    if (!_options.headless)
    {
        WindowOptions windowOptions;
        windowOptions.width = _options.windowWidth;
        windowOptions.height = _options.windowHeight;
        windowOptions.fullscreen = _options.fullscreen;
        std::string error;
        window = Window::Create(windowOptions, &error);
        if (!window)
        {
            std::cerr << "jetwash: " << error << " (use --headless to run without a window)\n";
            return 1;
        }
        backend = CreateGlRenderBackend(&error);
        if (!backend)
        {
            std::cerr << "jetwash: " << error << "\n";
            return 1;
        }
        SdlInput::InstallPlatformHooks();
    }
    const int inputListener = PlatformEvents::AddListener(SdlInput::HandleSdlEvent);
    Renderer renderer(std::move(backend));
    InputSystem input;
    ui::EventSystem uiEvents; // touches to the widgets, after InputSystem in the frame
    // Headless plays silently; a window opens the sound device, or plays silently without one.
    AudioEngine audio(_options.headless);
    // Before the world, so that the scenes' colliders, particle systems and animators join them.
    PhysicsWorld physics;
    ParticleWorld particles;
    AnimationWorld animation;

    // Headless runs on a manual clock: a fixed 60 frames per game second, as fast as it can.
    ManualClock manualClock;
    RealClock realClock;
    const Clock& clock = _options.headless ? static_cast<const Clock&>(manualClock) : realClock;

    int exitCode = 0;
    {
        World world(clock);
        world.AddSystem(input);
        world.AddSystem(uiEvents);
        world.AddSystem(physics);
        world.AddSystem(particles);
        world.AddSystem(animation);
        world.AddSystem(renderer);
        world.AddSystem(audio);
        bool screenshotAsked = false;
        if (window)
        {
            window->onPause = [&world](bool _paused) { world.Pause(_paused); };
            window->onScreenshotKey = [&screenshotAsked] { screenshotAsked = true; };
        }
        if (_options.sandbox)
        {
            RegisterSandboxScene(world.scenes(), {_options.sandboxSprayFrames});
        }
        else
        {
            RegisterGameScenes(world.scenes(), *content.content);
        }
        world.scenes().LoadScene(0);

        long long frame = 0;
        while (!Application::isQuitRequested() && (!_options.frames || frame < *_options.frames))
        {
            if (window)
            {
                window->PumpEvents();
            }
            if (_options.headless)
            {
                manualClock.Advance(kHeadlessFrameStep);
            }
            world.Frame();
            if (window)
            {
                renderer.backend().Present();
                window->SwapBuffers();
            }
            if (screenshotAsked)
            {
                screenshotAsked = false;
                SavePicture(renderer, ScreenshotInDataDir());
            }
            ++frame;
        }
        if (!_options.screenshot.empty() && !SavePicture(renderer, _options.screenshot))
        {
            std::cerr << "jetwash: the screenshot could not be written to " << _options.screenshot << "\n";
            exitCode = 1;
        }
        world.Quit();
        world.RemoveSystem(audio);
        world.RemoveSystem(renderer);
        world.RemoveSystem(animation);
        world.RemoveSystem(particles);
        world.RemoveSystem(physics);
        world.RemoveSystem(uiEvents);
        world.RemoveSystem(input);
    }
    PlatformEvents::RemoveListener(inputListener);
    return exitCode;
}

} // namespace jetwash
