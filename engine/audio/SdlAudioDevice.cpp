/*
 * Plays the renderer's output through SDL. Open brings up the audio subsystem, opens the default
 * device and starts it; from then on SDL calls Callback on its own thread, which asks the renderer
 * to fill each buffer. The renderer must therefore cope with calls from that thread and outlive
 * the device.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

namespace engine
{

namespace
{

class SdlAudioDevice final : public AudioDevice
{
public:
    explicit SdlAudioDevice(AudioRenderer& _renderer) : renderer(_renderer) {}

    ~SdlAudioDevice() override
    {
        // Zero means no device was opened. The destructor also cleans up after a failed Open, so
        // each stage is undone only if it was reached, the device before the subsystem.
        if (device != 0)
        {
            // Closing waits for a running callback to return: the renderer is not called after.
            SDL_CloseAudioDevice(device);
        }
        if (subsystemUp)
        {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    bool Open(std::string& _error)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            _error = SDL_GetError();
            return false;
        }
        subsystemUp = true;
        SDL_AudioSpec want{};
        want.freq = 48000;
        // Sample format is not among the changes allowed below, so SDL converts if the hardware
        // differs and the callback can rely on native floats. Rate and channel count may change,
        // so later code reads them from `spec`, not `want`.
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &SdlAudioDevice::Callback;
        // SDL keeps this raw pointer, so the object must stay at one address while the device is
        // open.
        want.userdata = this;
        // Opens paused, so the callback cannot run before `spec` holds what SDL gave.
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &spec,
                                     SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (device == 0)
        {
            _error = SDL_GetError();
            return false;
        }
        if (spec.channels < 1 || spec.freq <= 0)
        {
            _error = "the audio device has an unusable format";
            return false;
        }
        SDL_PauseAudioDevice(device, 0);
        return true;
    }

    AudioBackend backend() const override { return AudioBackend::Sdl; }
    int sampleRate() const override { return spec.freq; }
    int channels() const override { return spec.channels; }
    void SetPaused(bool _paused) override { SDL_PauseAudioDevice(device, _paused ? 1 : 0); }
    void Pump(double /*_seconds*/) override {}

private:
    static void SDLCALL Callback(void* _self, Uint8* _stream, int _length)
    {
        auto* self = static_cast<SdlAudioDevice*>(_self);
        // SDL gives the length in bytes: 8192 bytes of stereo floats, at 8 bytes a frame, are 1024
        // frames.
        const int frameBytes = static_cast<int>(sizeof(float)) * self->spec.channels;
        self->renderer.RenderAudio(reinterpret_cast<float*>(_stream), _length / frameBytes,
                                   self->spec.channels, self->spec.freq);
    }

    AudioRenderer& renderer;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec{};
    bool subsystemUp = false;
};

} // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(AudioRenderer& _renderer, std::string& _error)
{
    auto device = std::make_unique<SdlAudioDevice>(_renderer);
    if (!device->Open(_error))
    {
        return nullptr;
    }
    return device;
}

} // namespace engine
