/*
 * Stands in for a speaker when nothing should be heard. No thread drives it: the renderer is
 * called inside Pump, on the caller's thread, and advances only by the time passed in.
 */
#include "engine/audio/AudioDevice.h"

#include <array>
#include <cmath>

namespace engine
{

namespace
{

class SilentAudioDevice final : public AudioDevice
{
public:
    SilentAudioDevice(AudioRenderer& _renderer, int _sampleRate) : renderer(_renderer), rate(_sampleRate) {}

    AudioBackend backend() const override { return AudioBackend::Silent; }
    int sampleRate() const override { return rate; }
    int channels() const override { return kChannels; }
    void SetPaused(bool _paused) override { paused = _paused; }

    // Renders what the speaker would have played in _seconds, in blocks, and drops it.
    void Pump(double _seconds) override
    {
        // Written as a negated comparison so that NaN is rejected along with zero and negative
        // times. Time pumped while paused is not made up later.
        if (paused || !(_seconds > 0.0))
        {
            return;
        }
        owed += _seconds * rate;
        auto frames = static_cast<long long>(std::floor(owed));
        // The fraction of a frame is carried over, so short steps do not lose time. At 48000 Hz,
        // 0.0167 seconds is 801.6 frames: 801 are rendered now, and the next equal step renders
        // 802.
        owed -= static_cast<double>(frames);
        while (frames > 0)
        {
            const int block = static_cast<int>(std::min<long long>(frames, kBlockFrames));
            renderer.RenderAudio(scratch.data(), block, kChannels, rate);
            frames -= block;
        }
    }

private:
    static constexpr int kChannels = 2;
    static constexpr int kBlockFrames = 1024;

    AudioRenderer& renderer;
    int rate;
    bool paused = false;
    double owed = 0.0;
    std::array<float, kBlockFrames * kChannels> scratch{};
};

} // namespace

std::unique_ptr<AudioDevice> OpenSilentAudioDevice(AudioRenderer& _renderer, int _sampleRate)
{
    return std::make_unique<SilentAudioDevice>(_renderer, _sampleRate > 0 ? _sampleRate : 48000);
}

} // namespace engine
