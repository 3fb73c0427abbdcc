/*
 * Runs the audio engine on SDL's own output path without needing real hardware. Each test first
 * points SDL_AUDIODRIVER at a driver through ScopedEnv, then starts an engine: the dummy driver
 * must play a short clip to its end, and an unknown driver must leave the engine on the silent
 * backend with a log line. The variable has to be set before the engine opens its device.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

using engine::AudioBackend;
using engine::AudioEngine;

namespace
{

// Sets an environment variable for the scope of a test.
class ScopedEnv
{
public:
    // Keeps the name as a bare pointer, so it must outlive this object; a string literal does. The
    // old value is copied, since setenv may invalidate what getenv returned.
    ScopedEnv(const char* _name, const char* _value) : name(_name)
    {
        if (const char* old = std::getenv(_name))
        {
            previous = old;
        }
        setenv(_name, _value, 1);
    }
    // Tells a variable that was unset from one that was empty, and puts back the right one.
    ~ScopedEnv()
    {
        if (previous)
        {
            setenv(name, previous->c_str(), 1);
        }
        else
        {
            unsetenv(name);
        }
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

TEST(SdlDeviceTest, PlaysThroughSdlsDummyDriver)
{
    // Declared before the harness, so it is destroyed after it and the driver stays chosen for the
    // engine's whole life.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    testing_support::Harness harness({.soundDevice = true});
    AudioEngine& audio = harness.services().audio;
    ASSERT_EQ(audio.backend(), AudioBackend::Sdl);
    EXPECT_GT(audio.sampleRate(), 0);
    EXPECT_GE(audio.channels(), 1);

    harness.activeScene().CreateObject("ears").AddComponent<engine::AudioListener>();
    auto& source = harness.activeScene().CreateObject("speaker").AddComponent<engine::AudioSource>();
    source.SetClip(engine::AudioClip::Create("beep", std::vector<float>(800, 0.5f), 1, 8000)); // 0.1 s
    source.Play();

    // The device's own thread plays it at its own pace: wait, generously, for it to end.
    bool heard = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (source.isPlaying() && std::chrono::steady_clock::now() < deadline)
    {
        // The peak is polled while the clip plays and one hit is enough; 0.4 leaves some room
        // under the clip's level of 0.5.
        heard = heard || audio.lastPeak() > 0.4f;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        harness.Step();
    }
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(heard);
}

TEST(SdlDeviceTest, FallsBackToSilentWhenNoDeviceOpens)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    testing_support::LogCapture log;
    AudioEngine audio(false);
    EXPECT_EQ(audio.backend(), AudioBackend::Silent);
    EXPECT_TRUE(log.Contains("Audio: no sound device"));
}

} // namespace
