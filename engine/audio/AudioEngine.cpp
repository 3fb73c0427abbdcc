/*
 * Gives the game thread control of a mixer that the device's thread renders from. Each access to
 * the mixer takes the mutex, while device calls are made without it. Play stores the clip in held
 * under its voice's slot, so the samples outlive their use by the mixer, and EndOfFrame lets go of
 * clips whose slots have become inactive.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine
{

AudioEngine::AudioEngine(bool _headless)
{
    if (!_headless)
    {
        std::string error;
        device = OpenSdlAudioDevice(*this, error);
        if (!device)
        {
            Debug::Log("Audio: no sound device (" + error + "), playing silently");
        }
    }
    // Reached when headless or when SDL failed, so device is never null after this.
    if (!device)
    {
        device = OpenSilentAudioDevice(*this);
    }
    {
        // The device is already open and may be calling RenderAudio, so even this setup needs the
        // lock.
        std::lock_guard lock(mutex);
        mixer.SetLimiter(kCeiling);
    }
    RefreshListeners();
}

AudioEngine::~AudioEngine()
{
    device.reset(); // stops the audio thread before the mixer goes
}

AudioEngine* AudioEngine::Current()
{
    return CurrentInstance<AudioEngine>::Current();
}

VoiceId AudioEngine::Play(const AudioClipPtr& _clip, float _volume, bool _loop, bool _paused,
                          float _fadeInSeconds)
{
    // A null clip gives an invalid id, as does a full mixer, so callers have one failure to check.
    if (!_clip)
    {
        return VoiceId{};
    }
    VoiceId id;
    {
        // The lock ends before held is set; until then the caller's own pointer keeps the samples
        // alive.
        std::lock_guard lock(mutex);
        id = mixer.Start(*_clip, _volume, _loop, _paused, _fadeInSeconds);
    }
    if (!id.valid())
    {
        // Warns once, then stays quiet until a voice starts again, so a busy scene does not flood
        // the log.
        if (!warnedFull)
        {
            Debug::LogWarning("Audio: all " + std::to_string(Mixer::kMaxVoices) + " voices are busy, \"" +
                              _clip->name() + "\" is not played");
            warnedFull = true;
        }
        return id;
    }
    warnedFull = false;
    // The slot was free, so the audio thread no longer reads the clip held there before.
    held[static_cast<size_t>(id.slot)] = _clip;
    return id;
}

// The clip stays in held until EndOfFrame finds the slot inactive.
void AudioEngine::Stop(VoiceId _voice)
{
    std::lock_guard lock(mutex);
    mixer.Stop(_voice);
}

void AudioEngine::Release(VoiceId _voice, float _seconds)
{
    std::lock_guard lock(mutex);
    mixer.Release(_voice, _seconds);
}

void AudioEngine::SetVolume(VoiceId _voice, float _volume)
{
    std::lock_guard lock(mutex);
    mixer.SetVolume(_voice, _volume);
}

void AudioEngine::SetLoop(VoiceId _voice, bool _loop)
{
    std::lock_guard lock(mutex);
    mixer.SetLoop(_voice, _loop);
}

void AudioEngine::SetPaused(VoiceId _voice, bool _paused)
{
    std::lock_guard lock(mutex);
    mixer.SetPaused(_voice, _paused);
}

bool AudioEngine::IsActive(VoiceId _voice) const
{
    std::lock_guard lock(mutex);
    return mixer.IsActive(_voice);
}

bool AudioEngine::IsPaused(VoiceId _voice) const
{
    std::lock_guard lock(mutex);
    return mixer.IsPaused(_voice);
}

double AudioEngine::Time(VoiceId _voice) const
{
    std::lock_guard lock(mutex);
    return mixer.Time(_voice);
}

int AudioEngine::activeVoiceCount() const
{
    std::lock_guard lock(mutex);
    return mixer.activeVoiceCount();
}

// Takes no lock, because only the device is told and the mixer is not touched.
void AudioEngine::SetAppPaused(bool _paused)
{
    paused = _paused;
    device->SetPaused(_paused);
}

void AudioEngine::RefreshListeners()
{
    // With no enabled listener the gain is 0, but master is kept, so the volume returns on the
    // next refresh with a listener.
    const float gain = AudioListener::enabledCount() > 0 ? master : 0.0f;
    std::lock_guard lock(mutex);
    mixer.SetMasterGain(gain);
}

void AudioEngine::SetMasterVolume(float _volume)
{
    // Clamped, so 1.5 becomes 1; a value that is not finite means full volume.
    master = std::isfinite(_volume) ? std::clamp(_volume, 0.0f, 1.0f) : 1.0f;
    RefreshListeners();
}

void AudioEngine::EndOfFrame()
{
    // Must run without the mutex: the silent device renders inside Pump, and RenderAudio takes the
    // lock itself. The engine:: prefix is needed because the member function Time hides the class.
    device->Pump(engine::Time::unscaledDeltaTime());
    // The slots are copied under the lock and the clips freed after it, so freeing memory does not
    // hold up the audio thread. A slot seen inactive stays so until the next Play.
    std::array<bool, Mixer::kMaxVoices> active{};
    {
        std::lock_guard lock(mutex);
        for (int i = 0; i < Mixer::kMaxVoices; ++i)
        {
            active[static_cast<size_t>(i)] = mixer.IsSlotActive(i);
        }
    }
    // Released here, on the main thread, never on the audio thread.
    for (int i = 0; i < Mixer::kMaxVoices; ++i)
    {
        if (!active[static_cast<size_t>(i)])
        {
            held[static_cast<size_t>(i)].reset();
        }
    }
}

// Called by the device, on SDL's audio thread or from Pump, so it does no logging and leaves held
// alone.
void AudioEngine::RenderAudio(float* _out, int _frames, int _channels, int _sampleRate)
{
    float loudest;
    {
        std::lock_guard lock(mutex);
        loudest = mixer.Render(_out, _frames, _channels, _sampleRate);
    }
    // Relaxed order is enough, since the peak is a single number that guards no other data.
    peak.store(loudest, std::memory_order_relaxed);
}

} // namespace engine
