#pragma once

// The software mixer: a fixed table of voices, each a clip playing at a volume, looping or
// not, and Render() that sums them into an output buffer at the device's rate and layout.
// Resampling is linear (clips already at the device's rate are summed as they stand); mono
// clips go to both sides, stereo clips are averaged for a mono output, outputs of more than two
// channels get the left and right in their first two and silence in the rest. The sum is
// clamped to -1..1.
//
// Not thread-safe: AudioEngine calls it under its lock from the main thread and from the
// device's thread. Render() never allocates; its cost is frames x playing voices. Voices hold
// a plain pointer to their clip: whoever starts a voice keeps the clip alive until the voice
// is no longer active.

#include <array>
#include <cstdint>

namespace engine
{

class AudioClip;

struct VoiceId
{
    int slot = -1;
    std::uint64_t serial = 0; // unique for the whole run, so an old id never finds a new voice

    bool valid() const { return slot >= 0; }
    bool operator==(const VoiceId&) const = default;
};

class Mixer
{
public:
    static constexpr int kMaxVoices = 64;

    // A free slot, or an invalid id when all are busy. Clips without samples end at once.
    VoiceId Start(const AudioClip& _clip, float _volume, bool _loop, bool _paused = false);
    void Stop(VoiceId _voice);
    void SetVolume(VoiceId _voice, float _volume);
    void SetLoop(VoiceId _voice, bool _loop);
    void SetPaused(VoiceId _voice, bool _paused);

    // Active: started and not yet ended or stopped (paused voices are active).
    bool IsActive(VoiceId _voice) const;
    bool IsPaused(VoiceId _voice) const;
    double Time(VoiceId _voice) const; // seconds into the clip
    bool IsSlotActive(int _slot) const;
    int activeVoiceCount() const;

    // Scales everything (0 when no listener is on); voices go on advancing when it is 0.
    void SetMasterGain(float _gain) { masterGain = _gain; }
    float masterGainValue() const { return masterGain; }

    // Writes _frames frames of _channels interleaved samples and advances every playing voice
    // by as much. Returns the largest absolute sample written.
    float Render(float* _out, int _frames, int _channels, int _sampleRate);

private:
    struct Voice
    {
        const AudioClip* clip = nullptr;
        double position = 0.0; // in clip frames
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
        bool active = false;
        std::uint64_t serial = 0;
    };

    Voice* Find(VoiceId _voice);
    const Voice* Find(VoiceId _voice) const;
    static void Advance(Voice& _voice, int _frames, double _step);
    static void MixInto(Voice& _voice, float* _out, int _frames, int _channels, double _step, float _gain);
    // A clip at the device's rate, from a whole frame: copied and summed, not resampled.
    static void MixStraightInto(Voice& _voice, float* _out, int _frames, int _channels, float _gain);

    std::array<Voice, kMaxVoices> voices{};
    float masterGain = 1.0f;
};

} // namespace engine
