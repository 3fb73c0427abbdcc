#pragma once

// The software mixer: a fixed table of voices, each a clip playing at a volume, looping or
// not, and Render() that sums them into an output buffer at the device's rate and layout.
// Resampling is linear (clips already at the device's rate are summed as they stand); mono
// clips go to both sides, stereo clips are averaged for a mono output, outputs of more than two
// channels get the left and right in their first two and silence in the rest. A voice's volume
// changes glide over a few milliseconds (a change before it has sounded applies at once), a
// voice may fade in as it starts and fade out as it ends, so none of them clicks. With a
// limiter set, the sum is scaled down smoothly wherever it would pass the ceiling; either way
// it is clamped to -1..1 last.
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
    // How long a volume change takes to glide from silence to full (or back).
    static constexpr float kGlideSeconds = 0.03f;

    // A free slot, or an invalid id when all are busy. Clips without samples end at once. With
    // _fadeInSeconds above 0 the voice rises from silence to _volume over that time.
    VoiceId Start(const AudioClip& _clip, float _volume, bool _loop, bool _paused = false,
                  float _fadeInSeconds = 0.0f);
    // Ends the voice at once.
    void Stop(VoiceId _voice);
    // Fades the voice to silence over _seconds, then ends it; it stays active until then. At once
    // when _seconds is not above 0, or the voice is paused or has not sounded yet.
    void Release(VoiceId _voice, float _seconds);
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
    // Keeps the output within +-_ceiling (0..1) by turning the whole sum down at once where it
    // would pass it and back up over about a tenth of a second; 0 leaves only the clamp.
    void SetLimiter(float _ceiling);

    // Writes _frames frames of _channels interleaved samples and advances every playing voice
    // by as much. Returns the largest absolute sample written.
    float Render(float* _out, int _frames, int _channels, int _sampleRate);

private:
    struct Voice
    {
        const AudioClip* clip = nullptr;
        double position = 0.0;              // in clip frames
        float volume = 1.0f;                // where the gain is going
        float gain = 1.0f;                  // what it sounds at now
        float glide = 1.0f / kGlideSeconds; // how fast gain moves towards volume, per second
        bool loop = false;
        bool paused = false;
        bool active = false;
        bool sounded = false;   // rendered at least once
        bool fadingIn = false;  // rising at the pace Start gave
        bool releasing = false; // ends when gain reaches 0
        std::uint64_t serial = 0;
    };

    Voice* Find(VoiceId _voice);
    const Voice* Find(VoiceId _voice) const;
    void RenderVoice(Voice& _voice, float* _out, int _frames, int _channels, int _sampleRate);
    float Limit(float* _out, int _frames, int _channels, int _sampleRate);
    static void Advance(Voice& _voice, int _frames, double _step);
    static void MixInto(Voice& _voice, float* _out, int _frames, int _channels, double _step, float _gain);
    // A clip at the device's rate, from a whole frame: copied and summed, not resampled.
    static void MixStraightInto(Voice& _voice, float* _out, int _frames, int _channels, float _gain);

    std::array<Voice, kMaxVoices> voices{};
    float masterGain = 1.0f;
    float ceiling = 0.0f;     // the limiter's, 0 when off
    float limiterGain = 1.0f; // carried from block to block
};

} // namespace engine
