#pragma once

// Boots the engine as the game does (EngineServices, headless unless told otherwise) on a manual
// clock for scenario tests: register scenes, load one, step frames or seconds, read the
// captured log.

#include "engine/boot/EngineServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support
{

// Collects every log line written while it lives, emitted or not.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<engine::LogLine> lines() const;
    bool Contains(const std::string& _text) const;
    int Count(const std::string& _text) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<engine::LogLine> captured;
    int sinkId;
};

// A fresh directory under the system's temporary directory, removed with the object.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return root; }

private:
    std::filesystem::path root;
};

// Each harness points the app's data directory at a fresh temporary one, so no test touches
// the user's saves. Its services are in the world's frame from the start; a test adds its own
// systems after them.
class Harness
{
public:
    static constexpr double kFrameStep = 1.0 / 60.0;

    // Headless by default; a GL backend or the sound device through _options.
    explicit Harness(engine::EngineOptions _options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::EngineServices& services() { return engineServices; }
    engine::World& world() { return *gameWorld; }
    engine::ManualClock& clock() { return manualClock; }
    engine::Scene& activeScene() { return gameWorld->scenes().activeScene(); }
    LogCapture& log() { return capture; }
    const std::filesystem::path& dataDir() const { return data.path(); }

    void RegisterScene(int _index, const std::string& _name, engine::SceneBuilder _builder);
    // Asks for the scene and runs the frame in which it loads.
    void LoadScene(int _index);
    // Advances the clock by _step and runs one frame, _count times.
    void Step(int _count = 1, double _step = kFrameStep);
    // Runs frames of kFrameStep until _seconds of clock time have passed.
    void StepSeconds(double _seconds);
    // Runs frames on no game time at all until the log holds _text: for what a worker thread
    // hands to the main thread. Gives up after ten seconds of wall time; false then.
    bool StepUntilLogged(const std::string& _text);

private:
    LogCapture capture;
    TempDir data;
    engine::EngineServices engineServices; // outlives the world, as in the game
    engine::ManualClock manualClock;
    std::unique_ptr<engine::World> gameWorld;
    std::unique_ptr<engine::ServicesInWorld> inFrame;
};

} // namespace testing_support
