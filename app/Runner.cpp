#include "Runner.h"

#include "GameScenes.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

#include <memory>

namespace jetwash
{

namespace
{
constexpr double kHeadlessFrameStep = 1.0 / 60.0;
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

    // Headless runs on a manual clock: a fixed 60 frames per game second, as fast as it can.
    ManualClock manualClock;
    RealClock realClock;
    const Clock& clock = _options.headless ? static_cast<const Clock&>(manualClock) : realClock;

    World world(clock);
    RegisterGameScenes(world.scenes());
    world.scenes().LoadScene(0);

    long long frame = 0;
    while (!Application::isQuitRequested() && (!_options.frames || frame < *_options.frames))
    {
        if (_options.headless)
        {
            manualClock.Advance(kHeadlessFrameStep);
        }
        world.Frame();
        ++frame;
    }
    world.Quit();
    return 0;
}

} // namespace jetwash
