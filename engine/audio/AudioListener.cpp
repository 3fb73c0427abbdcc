/*
 * Keeps one count of enabled listeners for all scenes and has the current audio engine recompute
 * its gain whenever the count changes.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioEngine.h"

namespace engine
{

namespace
{
int listeners = 0;

void Refresh()
{
    // With no engine the count still changes, and an engine created later reads it in its
    // constructor.
    if (AudioEngine* audio = AudioEngine::Current())
    {
        audio->RefreshListeners();
    }
}
} // namespace

int AudioListener::enabledCount()
{
    return listeners;
}

void AudioListener::OnEnable()
{
    ++listeners;
    Refresh();
}

void AudioListener::OnDisable()
{
    --listeners;
    Refresh();
}

void AudioListener::OnApplicationPause(bool _paused)
{
    if (AudioEngine* audio = AudioEngine::Current())
    {
        audio->SetAppPaused(_paused);
    }
}

} // namespace engine
