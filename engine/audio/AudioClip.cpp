/*
 * Checks and cleans raw samples once, in Create, so that the finished clip can be read without
 * further checks. Every refusal goes through Fail, which returns null and writes the reason if the
 * caller asked for one. Sample gives bounds-checked access to the interleaved data.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <limits>

namespace engine
{

namespace
{
std::shared_ptr<const AudioClip> Fail(std::string* _error, std::string _reason)
{
    if (_error)
    {
        *_error = std::move(_reason);
    }
    return nullptr;
}
} // namespace

std::shared_ptr<const AudioClip> AudioClip::Create(std::string _name, std::vector<float> _interleaved,
                                                   int _channels, int _frequency, std::string* _error)
{
    // This comes first because the channel count is a divisor below.
    if (_channels < 1 || _channels > 2)
    {
        return Fail(_error, "audio clip \"" + _name + "\": " + std::to_string(_channels) +
                                " channels (1 or 2 are supported)");
    }
    // The lower bound also keeps the rate above zero, which length() divides by.
    if (_frequency < kMinFrequency || _frequency > kMaxFrequency)
    {
        return Fail(_error, "audio clip \"" + _name + "\": sample rate " + std::to_string(_frequency) +
                                " Hz is out of range");
    }
    if (_interleaved.empty())
    {
        return Fail(_error, "audio clip \"" + _name + "\": no samples");
    }
    if (_interleaved.size() % static_cast<size_t>(_channels) != 0)
    {
        return Fail(_error, "audio clip \"" + _name + "\": sample count is not a whole number of frames");
    }
    const size_t frames = _interleaved.size() / static_cast<size_t>(_channels);
    // The frame count is stored as an int, so a larger one would not survive the cast below.
    if (frames > static_cast<size_t>(std::numeric_limits<int>::max()))
    {
        return Fail(_error, "audio clip \"" + _name + "\": too long");
    }
    for (float& s : _interleaved)
    {
        // NaN must be caught before clamping, since fmin and fmax drop a NaN operand and would
        // turn it into 1.
        s = std::isfinite(s) ? std::fmax(-1.0f, std::fmin(1.0f, s)) : 0.0f;
    }

    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->clipName = std::move(_name);
    clip->sampleData = std::move(_interleaved);
    clip->channelCount = _channels;
    clip->sampleRate = _frequency;
    clip->frameCount = static_cast<int>(frames);
    return clip;
}

float AudioClip::Sample(int _frame, int _channel) const
{
    if (_frame < 0 || _frame >= frameCount || _channel < 0 || _channel >= channelCount)
    {
        return 0.0f;
    }
    // In a stereo clip, frame 3 of channel 1 is at 3 * 2 + 1 = 7. Widening before the
    // multiplication keeps long clips from overflowing int.
    return sampleData[static_cast<size_t>(_frame) * static_cast<size_t>(channelCount) +
                      static_cast<size_t>(_channel)];
}

} // namespace engine
