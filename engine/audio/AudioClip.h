#pragma once

// A sound held in memory: interleaved float samples in -1..1, one or two channels, at its own
// sample rate (the mixer resamples to the device's). Immutable once made, so the mixer's
// thread reads it without locks; sources share it through shared_ptr.
//
// Make one from samples: every sound of the game is made in code.

#include <memory>
#include <string>
#include <vector>

namespace engine
{

class AudioClip
{
public:
    static constexpr int kMinFrequency = 1000;
    static constexpr int kMaxFrequency = 384000;

    // Null, with the reason in *_error, for 0 or more than 2 channels, a rate outside
    // kMinFrequency..kMaxFrequency, no samples, or a sample count that is not a whole number
    // of frames. Samples that are not finite become 0; the rest are clamped to -1..1.
    static std::shared_ptr<const AudioClip> Create(std::string _name, std::vector<float> _interleaved,
                                                   int _channels, int _frequency,
                                                   std::string* _error = nullptr);

    const std::string& name() const { return clipName; }
    int channels() const { return channelCount; }
    int frequency() const { return sampleRate; }
    int samples() const { return frameCount; } // frames: one sample per channel each
    float length() const { return static_cast<float>(frameCount) / static_cast<float>(sampleRate); }
    const float* data() const { return sampleData.data(); }
    // Sample of a channel in a frame; 0 outside the clip.
    float Sample(int _frame, int _channel) const;

private:
    AudioClip() = default;

    std::string clipName;
    std::vector<float> sampleData;
    int channelCount = 1;
    int sampleRate = 44100;
    int frameCount = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
