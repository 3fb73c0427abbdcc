#pragma once

// The audio service: the mixer and the device it plays on. It opens SDL's audio device unless
// told to be headless, and plays silently when there is none; the silent device advances
// playback with the frame's real time, so sources start, loop and end the same either way.
//
// The runner (or a test) owns it and adds it to the world: world.AddSystem(audio). One is
// current at a time (the newest alive), which AudioSource and AudioListener use; without one
// nothing plays. Main thread only, except that the mixer also runs on SDL's audio thread:
// every voice call takes the lock briefly, and the audio thread holds it while it mixes one
// buffer.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/base/CurrentInstance.h"
#include "engine/scene/World.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace engine
{

class AudioEngine final : public FrameSystem, private AudioRenderer
{
public:
    explicit AudioEngine(bool _headless);
    ~AudioEngine() override;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    static AudioEngine* Current();

    AudioBackend backend() const { return device->backend(); }
    int sampleRate() const { return device->sampleRate(); }
    int channels() const { return device->channels(); }

    // What the mix never passes: the limiter turns the sum down smoothly instead of clipping.
    static constexpr float kCeiling = 0.89f; // -1 dBFS

    // Voices (Mixer tells the details). A null clip or a full voice table gives an invalid id
    // (a full table is logged).
    VoiceId Play(const AudioClipPtr& _clip, float _volume, bool _loop, bool _paused = false,
                 float _fadeInSeconds = 0.0f);
    void Stop(VoiceId _voice);
    void Release(VoiceId _voice, float _seconds);
    void SetVolume(VoiceId _voice, float _volume);
    void SetLoop(VoiceId _voice, bool _loop);
    void SetPaused(VoiceId _voice, bool _paused);
    bool IsActive(VoiceId _voice) const;
    bool IsPaused(VoiceId _voice) const;
    double Time(VoiceId _voice) const;
    int activeVoiceCount() const;

    // The app went to the background (or came back): the device stops and playback holds.
    void SetAppPaused(bool _paused);
    bool appPaused() const { return paused; }
    // Silence unless at least one listener is on; AudioListener calls this on every change.
    void RefreshListeners();
    // Scales everything that plays (0..1), on top of the listener switch; the services lower
    // it while a dialog or an advert shows.
    void SetMasterVolume(float _volume);
    float masterVolume() const { return master; }
    // Largest absolute sample of the most recent block the device took (0 when silent).
    float lastPeak() const { return peak.load(std::memory_order_relaxed); }

    // Silent device: plays the frame's real time. Both: lets go of clips whose voices ended.
    void EndOfFrame() override;

private:
    void RenderAudio(float* _out, int _frames, int _channels, int _sampleRate) override;

    mutable std::mutex mutex;
    Mixer mixer;                                        // guarded by mutex
    std::array<AudioClipPtr, Mixer::kMaxVoices> held{}; // main thread: keeps playing clips alive
    std::atomic<float> peak{0.0f};
    std::unique_ptr<AudioDevice> device;
    bool paused = false;
    bool warnedFull = false;
    float master = 1.0f;
    CurrentInstance<AudioEngine> registration{*this};
};

} // namespace engine
