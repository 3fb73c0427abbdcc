#include "Runner.h"

#include "ExitStatus.h"
#include "FrameCap.h"
#include "FrameTimes.h"
#include "GameScenes.h"
#include "GraphicsQuality.h"
#include "IdlePacing.h"
#include "LevelChoice.h"
#include "NoticeLine.h"
#include "Screenshot.h"
#include "ServicesSetup.h"
#include "automation/Automation.h"

#include "engine/boot/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "engine/input/PlatformInput.h"
#include "engine/platform/Application.h"
#include "engine/platform/DirectoryLock.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/QuitWatchdog.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/time/Clock.h"
#include "engine/time/FramePacing.h"
#include "game/content/GameContent.h"
#include "game/content/LevelScenes.h"
#include "game/core/GameManager.h"
#include "game/gameplay/CleanableShader.h"
#include "game/scenes/LevelPictures.h"
#include "game/ui/MenuArt.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <variant>

namespace jetwash
{

namespace
{
constexpr double kHeadlessFrameStep = 1.0 / 60.0;
constexpr const char* kWindowTitle = "Jetwash";
constexpr const char* kDataDirectoryName = "jetwash";
// The process ends with this when the player's progress could not be saved on quitting.
// The directories under the data directory the game writes files in.
constexpr const char* kDataSubdirectories[] = {"pl", "levelpics", "screenshots"};

// The window and its GL context; both empty when headless.
struct Display
{
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::RenderBackend> backend;
};

bool OpenDisplay(const Options& _options, Display& _display)
{
    engine::WindowOptions windowOptions;
    windowOptions.title = kWindowTitle;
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
    engine::PlatformInput::InstallPlatformHooks();
    return true;
}

// What a quit that cannot wait for the frame to end writes: the player's record and the
// settings as they are now, as the quitting callbacks would.
std::vector<engine::QuitSave> QuitSnapshot()
{
    std::vector<engine::QuitSave> saves;
    if (std::optional<engine::QuitSave> settings = engine::SettingsStore::QuitSnapshot())
    {
        saves.push_back(std::move(*settings));
    }
    if (GameManager::instance)
    {
        if (std::optional<engine::QuitSave> record = GameManager::instance->QuitSnapshot())
        {
            saves.push_back(std::move(*record));
        }
    }
    return saves;
}

// What the snapshot above was taken of: it is taken again only when either has changed, so a
// frame that changes neither encodes nothing.
struct SnapshotSource
{
    std::uint64_t settings = 0;
    const GameManager* manager = nullptr;
    std::uint64_t record = 0;

    static SnapshotSource Now()
    {
        const GameManager* manager = GameManager::instance.get();
        return {engine::SettingsStore::Revision(), manager, manager ? manager->RecordRevision() : 0};
    }
    bool operator==(const SnapshotSource&) const = default;
};

// For tests of the quit signal: JETWASH_TEST_STALL_AT_FRAME=N makes frame N never end.
std::optional<long long> StallFrameForTesting()
{
    const char* text = std::getenv("JETWASH_TEST_STALL_AT_FRAME");
    long long frame = 0;
    return text && ParseWholeNumber(text, kMaxFrames, frame).empty() ? std::optional<long long>(frame)
                                                                     : std::nullopt;
}

[[noreturn]] void StallForTesting(long long _frame)
{
    std::cerr << "jetwash: frame " << _frame << " stalls (JETWASH_TEST_STALL_AT_FRAME)" << std::endl;
    for (;;)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Runs frames until the app is asked to quit or the frame limit is reached. An input driver
// feeds its touches and keys right after the platform's events, where they would arrive.
void RunFrames(const Options& _options, engine::World& _world, const engine::Clock& _clock,
               engine::ManualClock& _manualClock, engine::Window* _window, engine::Renderer& _renderer,
               InputDriver* _driver, engine::QuitWatchdog& _watchdog)
{
    const std::optional<long long> stallAt = StallFrameForTesting();
    std::optional<SnapshotSource> snapshotOf;
    bool screenshotAsked = false;
    // A window with a person at it rests while nothing changes; scripted input does not wait.
    const bool mayRest = _window && !_driver;
    _renderer.SetSkipRepeatedFrames(_window != nullptr);
    IdlePacing pacing;
    FrameCap cap(_window ? _window->refreshRate() : 60);
    const std::unique_ptr<FrameTimes> frameTimes = FrameTimes::FromEnvironment(std::cerr);
    std::optional<GraphicsQuality> graphics;
    if (_window)
    {
        graphics.emplace(_renderer.backend(), _options.screenshot.empty() && _options.script.empty());
    }
    const int inputListener = engine::PlatformEvents::AddListener([&](const engine::PlatformEvent&)
                                                                  { pacing.OnInput(_clock.Now()); });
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
        const double frameStart = _clock.Now();
        if (_window)
        {
            _window->PumpEvents();
        }
        if (_options.headless)
        {
            _manualClock.Advance(kHeadlessFrameStep);
        }
        if (_driver)
        {
            _driver->BeforeFrame(_clock.Now());
        }
        _world.Frame();
        // The frame has ended: a safe point.
        if (const SnapshotSource source = SnapshotSource::Now(); !snapshotOf || !(*snapshotOf == source))
        {
            _watchdog.Snapshot(QuitSnapshot());
            snapshotOf = source;
        }
        if (stallAt && frame == *stallAt)
        {
            StallForTesting(frame);
        }
        // A frame that drew what the last one drew leaves the window showing it.
        const bool drew = _window && (_renderer.drewLastFrame() || _window->TakeExposed());
        if (drew)
        {
            _renderer.backend().Present();
            _window->SwapBuffers();
            graphics->AfterFrame(_clock.Now(), (_clock.Now() - frameStart) * 1000.0);
        }
        if (frameTimes)
        {
            frameTimes->EndWork(drew, HomeScreenUp());
        }
        const bool keepRunning = engine::FramePacing::TakeKeepRunning();
        const double wakeIn = engine::FramePacing::TakeWakeIn();
        if (mayRest)
        {
            const double rest =
                pacing.RestAfterFrame(_clock.Now(), _renderer.lastSignature(),
                                      std::min(_world.SecondsUntilWork(), wakeIn), keepRunning);
            if (rest > 0.0)
            {
                _window->WaitForEvent(rest);
                cap.Restart();
            }
        }
        if (_window)
        {
            const bool quiet = mayRest && pacing.IsQuiet(_clock.Now(), keepRunning);
            if (const double rest = cap.RestAfterFrame(_clock.Now(), quiet); rest > 0.0)
            {
                std::this_thread::sleep_for(std::chrono::duration<double>(rest));
            }
        }
        if (screenshotAsked)
        {
            screenshotAsked = false;
            TakeScreenshotInDataDir(_renderer, std::cout);
        }
        if (frameTimes)
        {
            frameTimes->EndFrame(frame);
        }
    }
    engine::PlatformEvents::RemoveListener(inputListener);
    if (_window)
    {
        _window->onPause = nullptr;
        _window->onScreenshotKey = nullptr;
        engine::Notices::Release("paused");
    }
}
// What start-up reads before anything opens.
struct StartUp
{
    ContentDirectoryChoice where;
    LoadedContent content; // outlives the scenes built from it
    LevelScenes levels;
    std::optional<LevelChoice> startLevel; // --level
    ServicesSettings services;
    AutomationPlan automation;
};

// --level, checked against the catalogue and the levels that have a scene; empty when fine.
std::string ChooseStartLevel(const Options& _options, const StartUp& _start,
                             std::optional<LevelChoice>& _choice)
{
    if (_options.level.empty())
    {
        return {};
    }
    LevelChoice choice;
    std::set<int> scenes;
    for (const auto& [sceneIndex, file] : _start.levels.files)
    {
        scenes.insert(sceneIndex);
    }
    std::string problem = ParseLevelChoice(_options.level, choice);
    if (problem.empty())
    {
        problem = CheckLevelChoice(choice, _start.content.content->levelManager, scenes);
    }
    if (problem.empty())
    {
        _choice = choice;
    }
    return problem;
}

// The content, its levels, the level to start on, the services and the automation, in that
// order; the first problem is told on stderr and ends start-up with its status.
std::variant<StartUp, int> ReadStartUp(const Options& _options)
{
    StartUp start;
    start.where = FindContentDirectory(_options.contentDir);
    start.content = start.where.directory.empty() ? LoadedContent{std::nullopt, start.where.error}
                                                  : LoadGameContent(start.where.directory);
    if (!start.content.content)
    {
        std::cerr << "jetwash: " << start.content.error << "\n";
        return kExitFailed;
    }
    start.levels = LoadLevelScenes(start.where.directory, start.content.content->levelManager);
    if (!start.levels.error.empty())
    {
        std::cerr << "jetwash: " << start.levels.error << "\n";
        return kExitFailed;
    }
    if (const std::string problem = ChooseStartLevel(_options, start, start.startLevel); !problem.empty())
    {
        std::cerr << "--level: " << problem << "\nRun with --help for more information.\n";
        return kExitUsage;
    }
    start.services = LoadServicesSettings(_options.servicesFile, engine::Application::persistentDataPath(),
                                          start.where.directory);
    if (!start.services.file)
    {
        std::cerr << "jetwash: " << start.services.error << "\n";
        return kExitFailed;
    }
    AddHouseAdverts(start.services.file->config, *start.content.content);
    start.automation = PlanAutomation(_options);
    if (!start.automation.error.empty())
    {
        std::cerr << "jetwash: " << start.automation.error << "\n";
        return kExitUsage;
    }
    if (_options.headless && !_options.screenshot.empty())
    {
        std::cerr << "--screenshot needs a window; it cannot be used with --headless\n";
        return kExitUsage;
    }
    return start;
}

} // namespace

int RunGame(const Options& _options)
{
    using namespace engine;
    // First: a signal during start-up asks for a quit instead of killing the game, and ends it
    // anyway if the main thread does not get round to it.
    Application::InstallQuitSignalHandlers();
    QuitWatchdog watchdog;
    Debug::ForceLogEnabled(_options.verbose);
    Application::SetProductName(kDataDirectoryName);
    if (!_options.dataDir.empty())
    {
        Application::SetPersistentDataPath(_options.dataDir);
    }
    // One game at a time on a data directory: a second would write its stale record over the
    // first's progress when it quits.
    const DirectoryLock lock = DirectoryLock::Take(Application::persistentDataPath());
    if (lock.state() == DirectoryLock::State::Busy)
    {
        std::cerr << "jetwash: another game is already running on the data directory "
                  << Application::persistentDataPath() << "; quit it first\n";
        return kExitDataDirectoryInUse;
    }
    if (lock.state() == DirectoryLock::State::Failed)
    {
        // A directory that cannot hold a lock file cannot hold saves either: those say so.
        Debug::LogWarning("playing without the data directory's lock: " + lock.error());
    }
    // Writes killed part-way in earlier runs; the lock keeps other games' files out of reach.
    RemoveLeftoverTemporaries(Application::persistentDataPath());
    for (const char* directory : kDataSubdirectories)
    {
        RemoveLeftoverTemporaries(std::filesystem::path(Application::persistentDataPath()) / directory);
    }
    CleanableShader::Get(); // the game's shaders join the engine's before any scene is built

    // 1. Bad designer data stops start-up before anything opens, and so does a level to play
    // that cannot be played.
    std::variant<StartUp, int> read = ReadStartUp(_options);
    if (const int* status = std::get_if<int>(&read))
    {
        return *status;
    }
    StartUp& start = std::get<StartUp>(read);
    const ContentDirectoryChoice& where = start.where;
    const LoadedContent& content = start.content;
    LevelScenes& levels = start.levels;
    const std::optional<LevelChoice>& startLevel = start.startLevel;
    ServicesSettings& servicesSettings = start.services;
    AutomationPlan& automation = start.automation;

    // 2. The window and its context outlive the renderer, which outlives the world's textures.
    Display display;
    if (!_options.headless && !OpenDisplay(_options, display))
    {
        return kExitFailed;
    }
    const int inputListener = PlatformEvents::AddListener(PlatformInput::HandleEvent);
    // The services outlive the world, so that the scenes' colliders, particle systems, animators
    // and sounds join them; silent when headless, and without a sound device silent too.
    EngineServices services({.renderBackend = std::move(display.backend), .soundDevice = !_options.headless});

    // 3. Headless runs on a manual clock: a fixed 60 frames per game second, as fast as it can.
    ManualClock manualClock;
    RealClock realClock;
    const Clock& clock = _options.headless ? static_cast<const Clock&>(manualClock) : realClock;

    int exitCode = 0;
    {
        World world(clock);
        const ServicesInWorld systems(world, services);
        // The stand-in ad, consent and analytics services live as long as the game's world.
        const services::Services adServices(world, servicesSettings.file->config);
        // --dev watches the very files the levels were read from (the staged copy, unless
        // --content-dir points elsewhere).
        RegisterGameScenes(world.scenes(), *content.content,
                           {std::move(levels.files), _options.dev, servicesSettings.file->keys,
                            _options.dev ? std::move(levels.paths) : std::map<int, std::filesystem::path>{},
                            !_options.headless});
        // Placeholders are painted beside the frames, not before the first one.
        PaintPlaceholdersInBackground(world.scenes().persistentScene());
        if (!_options.headless)
        {
            // Cached pictures before the menu is built; the others are drawn over the first
            // frames by a maker kept across loads, so a first run shows the menu at once.
            PrepareLevelPictures(services.renderer, where.directory / "levels", content.content->levelManager,
                                 &world.scenes().persistentScene());
        }
        BuildNoticeLine(world.scenes().persistentScene());
        if (startLevel)
        {
            // Kept across loads, so it starts the level once, after the menu has read the record.
            world.scenes()
                .persistentScene()
                .CreateObject("LevelLauncher")
                .AddComponent<LevelLauncher>()
                .choice = *startLevel;
        }
        world.scenes().LoadScene(0);
        const std::unique_ptr<InputDriver> driver =
            StartAutomation(std::move(automation), _options, world, services.renderer, *content.content,
                            std::cout, std::cerr);

        // 4. The frame loop, then the picture asked for, then the quitting callbacks (which save).
        RunFrames(_options, world, clock, manualClock, display.window.get(), services.renderer, driver.get(),
                  watchdog);
        if (!watchdog.ClaimQuit())
        {
            // The watchdog is saving and ending the process; nothing here may save as well.
            for (;;)
            {
                std::this_thread::sleep_for(std::chrono::seconds(1));
            }
        }
        exitCode = driver && driver->exitStatus() ? *driver->exitStatus() : 0;
        if (!_options.screenshot.empty() && !SaveScreenshot(services.renderer, _options.screenshot))
        {
            std::cerr << "jetwash: the screenshot could not be written to " << _options.screenshot << "\n";
            exitCode = exitCode == 0 ? kExitFailed : exitCode;
        }
        world.Quit();
    }
    PlatformEvents::RemoveListener(inputListener);
    if (const std::string& unsaved = Application::unsavedOnQuit(); !unsaved.empty())
    {
        std::cerr << "jetwash: quitting without saving everything: " << unsaved << "\n";
        exitCode = exitCode == 0 ? kExitUnsaved : exitCode; // a failed script or autoplay says more
    }
    return exitCode;
}

} // namespace jetwash
