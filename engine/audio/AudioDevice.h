#pragma once

// Where mixed sound goes. The SDL device pulls from the renderer on SDL's audio thread at the
// speaker's pace; the silent device pulls on the main thread as time passes (Pump), so
// playback positions, loops and ends behave the same with no speaker. Internal to
// engine/audio: the game sees AudioEngine.

#include <memory>
#include <string>

namespace engine
{

enum class AudioBackend
{
    Sdl,
    Silent
};

// What a device pulls from: fills _frames interleaved frames of the device's layout.
// Called on the device's thread; must not block for long or allocate.
class AudioRenderer
{
public:
    virtual ~AudioRenderer() = default;
    virtual void RenderAudio(float* _out, int _frames, int _channels, int _sampleRate) = 0;
};

class AudioDevice
{
public:
    virtual ~AudioDevice() = default;
    virtual AudioBackend backend() const = 0;
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    virtual void SetPaused(bool _paused) = 0;
    // Main thread, once a frame, with the real time that passed. The SDL device ignores it.
    virtual void Pump(double _seconds) = 0;
};

// Null, with the reason in _error, when SDL has no device to open.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(AudioRenderer& _renderer, std::string& _error);
std::unique_ptr<AudioDevice> OpenSilentAudioDevice(AudioRenderer& _renderer, int _sampleRate = 48000);

} // namespace engine
