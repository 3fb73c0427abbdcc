/*
 * Runs a world frame by frame on a hand-moved clock and records what it logs. A harness owns a log
 * capture, a temporary data directory, the engine services and the world, and puts the services
 * into the world's frame. Time moves only through Step, which the other stepping calls go through.
 */
#include "Harness.h"

#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"

#include <chrono>
#include <cmath>
#include <random>
#include <thread>

namespace testing_support
{

LogCapture::LogCapture()
{
    sinkId = engine::Debug::AddSink(
        [this](const engine::LogLine& _line)
        {
            std::lock_guard lock(mutex);
            captured.push_back(_line);
        });
}

LogCapture::~LogCapture()
{
    engine::Debug::RemoveSink(sinkId);
}

std::vector<engine::LogLine> LogCapture::lines() const
{
    std::lock_guard lock(mutex);
    return captured;
}

bool LogCapture::Contains(const std::string& _text) const
{
    return Count(_text) > 0;
}

int LogCapture::Count(const std::string& _text) const
{
    std::lock_guard lock(mutex);
    int count = 0;
    for (const auto& line : captured)
    {
        // Counts lines, not occurrences: a line holding the text twice adds one, and an empty text
        // matches every line.
        count += line.text.find(_text) != std::string::npos ? 1 : 0;
    }
    return count;
}

void LogCapture::Clear()
{
    std::lock_guard lock(mutex);
    captured.clear();
}

TempDir::TempDir()
{
    std::random_device device;
    root = std::filesystem::temp_directory_path() /
           ("jetwash-test-" + std::to_string(device()) + std::to_string(device()));
    std::filesystem::create_directories(root);
}

TempDir::~TempDir()
{
    // With an error code remove_all reports a failure here instead of throwing out of a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

Harness::Harness(engine::EngineOptions _options)
    : engineServices(std::move(_options)), gameWorld(std::make_unique<engine::World>(manualClock)),
      inFrame(std::make_unique<engine::ServicesInWorld>(*gameWorld, engineServices))
{
    engine::Application::SetPersistentDataPath(data.path().string());
    engine::SettingsStore::Reload();
}

Harness::~Harness()
{
    // inFrame was built on the world, so it goes first. The services, a member, outlive both.
    inFrame.reset();
    gameWorld.reset();
    engine::Application::SetPersistentDataPath("");
    engine::SettingsStore::Reload();
}

void Harness::RegisterScene(int _index, const std::string& _name, engine::SceneBuilder _builder)
{
    gameWorld->scenes().Register(_index, _name, std::move(_builder));
}

void Harness::LoadScene(int _index)
{
    gameWorld->scenes().LoadScene(_index);
    Step();
}

void Harness::Step(int _count, double _step)
{
    for (int i = 0; i < _count; ++i)
    {
        manualClock.Advance(_step);
        gameWorld->Frame();
    }
}

void Harness::StepSeconds(double _seconds)
{
    // Part frames round up: 0.51 s is 30.6 frames, so 31 run. Taking off 1e-6 stops a quotient a
    // hair above 30 from costing an extra frame.
    Step(static_cast<int>(std::ceil(_seconds / kFrameStep - 1e-6)));
}

bool Harness::StepUntilLogged(const std::string& _text)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!capture.Contains(_text))
    {
        // Checked only after the log was searched, so text from the last frame still counts.
        if (std::chrono::steady_clock::now() >= giveUp)
        {
            return false;
        }
        Step(1, 0.0);
        std::this_thread::yield();
    }
    return true;
}

} // namespace testing_support
