/*
 * Sums the playing voices into one buffer and then holds the sum in range. Render clears the
 * buffer, lets each active, unpaused voice add itself, and finishes with the limiter or a plain
 * clamp. RenderVoice cuts a block into short runs while the gain moves, and each run is either
 * only advanced, when silent, or mixed. Mixing takes a plain sum when clip and device rates match
 * and a fixed-point interpolating run otherwise. Control calls only change a voice's fields, so
 * fades and volume glides make progress only while Render is called.
 */
#include "engine/audio/Mixer.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace engine
{

namespace
{
// Shared by all mixers and starting at 1, so 0 stays the mark of a slot that was never used.
// Relaxed order is enough because only uniqueness matters.
std::atomic<std::uint64_t> nextSerial{1};

float ClampVolume(float _volume)
{
    // The finite test comes first because std::clamp lets NaN through.
    return std::isfinite(_volume) ? std::clamp(_volume, 0.0f, 1.0f) : 0.0f;
}

// A gliding gain moves in steps this many frames apart: fine enough that no step is heard.
constexpr int kGlideStepFrames = 16;
// How long the limiter takes to come back most of the way once the sum is quiet again.
constexpr float kLimiterReleaseSeconds = 0.12f;
} // namespace

VoiceId Mixer::Start(const AudioClip& _clip, float _volume, bool _loop, bool _paused, float _fadeInSeconds)
{
    for (int i = 0; i < kMaxVoices; ++i)
    {
        Voice& v = voices[static_cast<size_t>(i)];
        if (!v.active)
        {
            // A full reset, so no fade, release or position of the slot's last voice leaks into
            // the new one.
            v = Voice{};
            v.clip = &_clip;
            v.volume = ClampVolume(_volume);
            const bool fade = std::isfinite(_fadeInSeconds) && _fadeInSeconds > 0.0f;
            v.gain = fade ? 0.0f : v.volume;
            // The pace is set so that the rise takes the requested time: volume 0.8 over 2 seconds
            // gives 0.4 per second.
            v.glide = fade ? std::max(v.volume, 1e-6f) / _fadeInSeconds : 1.0f / kGlideSeconds;
            v.fadingIn = fade;
            v.loop = _loop;
            v.paused = _paused;
            // An empty clip still gets a valid id, but its voice is never active. This also keeps
            // a length of 0 away from the wrapping code, which divides by the length.
            v.active = _clip.samples() > 0;
            v.serial = nextSerial.fetch_add(1, std::memory_order_relaxed);
            return VoiceId{i, v.serial};
        }
    }
    return VoiceId{};
}

Mixer::Voice* Mixer::Find(VoiceId _voice)
{
    if (_voice.slot < 0 || _voice.slot >= kMaxVoices)
    {
        return nullptr;
    }
    Voice& v = voices[static_cast<size_t>(_voice.slot)];
    // A reused slot has a new serial, so old ids find nothing. An ended voice is still found until
    // its slot is reused, which is why callers also check active.
    return v.serial == _voice.serial ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId _voice) const
{
    return const_cast<Mixer*>(this)->Find(_voice);
}

void Mixer::Stop(VoiceId _voice)
{
    if (Voice* v = Find(_voice))
    {
        v->active = false;
    }
}

void Mixer::Release(VoiceId _voice, float _seconds)
{
    Voice* v = Find(_voice);
    if (!v || !v->active)
    {
        return;
    }
    // Written as a negated comparison so that NaN also ends the voice at once. A paused voice is
    // not rendered, so its fade would never move.
    if (!(_seconds > 0.0f) || !std::isfinite(_seconds) || v->paused || !v->sounded)
    {
        v->active = false; // nothing to fade: silent now, or it would never render to its end
        return;
    }
    v->releasing = true;
    v->fadingIn = false;
    v->volume = 0.0f;
    // Measured from the present gain, not the target volume, so a voice caught in mid-glide still
    // takes _seconds: a gain of 0.6 over 1.5 seconds falls by 0.4 per second.
    v->glide = std::max(v->gain, 1e-6f) / _seconds;
}

void Mixer::SetVolume(VoiceId _voice, float _volume)
{
    Voice* v = Find(_voice);
    // A release ends by reaching 0; a new target would keep it from getting there.
    if (!v || v->releasing)
    {
        return;
    }
    const float volume = ClampVolume(_volume);
    // A fade-in is left out here, since setting its gain directly would skip the rise.
    if (!v->fadingIn && !v->sounded)
    {
        v->gain = volume; // not heard yet: nothing to glide from
    }
    v->volume = volume; // a fade-in goes on at its own pace, to the new level
}

void Mixer::SetLimiter(float _ceiling)
{
    // Anything not finite gives 0, which turns the limiter off.
    ceiling = std::isfinite(_ceiling) ? std::clamp(_ceiling, 0.0f, 1.0f) : 0.0f;
    limiterGain = 1.0f;
}

void Mixer::SetLoop(VoiceId _voice, bool _loop)
{
    if (Voice* v = Find(_voice))
    {
        v->loop = _loop;
    }
}

void Mixer::SetPaused(VoiceId _voice, bool _paused)
{
    if (Voice* v = Find(_voice))
    {
        v->paused = _paused;
    }
}

bool Mixer::IsActive(VoiceId _voice) const
{
    const Voice* v = Find(_voice);
    return v && v->active;
}

bool Mixer::IsPaused(VoiceId _voice) const
{
    const Voice* v = Find(_voice);
    return v && v->active && v->paused;
}

double Mixer::Time(VoiceId _voice) const
{
    const Voice* v = Find(_voice);
    if (!v || !v->active)
    {
        return 0.0;
    }
    // Position counts clip frames, so the clip's own rate converts it to seconds, whatever the
    // device's rate is.
    return v->position / static_cast<double>(v->clip->frequency());
}

bool Mixer::IsSlotActive(int _slot) const
{
    return _slot >= 0 && _slot < kMaxVoices && voices[static_cast<size_t>(_slot)].active;
}

int Mixer::activeVoiceCount() const
{
    return static_cast<int>(
        std::count_if(voices.begin(), voices.end(), [](const Voice& _v) { return _v.active; }));
}

// Moves a voice without mixing it, so that silent voices still loop and end on time.
void Mixer::Advance(Voice& _voice, int _frames, double _step)
{
    const double length = static_cast<double>(_voice.clip->samples());
    _voice.position += _step * _frames;
    if (_voice.position >= length)
    {
        if (_voice.loop)
        {
            // The remainder copes with a run longer than the clip: in a clip of 100 frames,
            // position 410 becomes 10.
            _voice.position = std::fmod(_voice.position, length);
        }
        else
        {
            _voice.active = false;
        }
    }
}

namespace
{
// Mixes frames while both interpolation points lie inside the clip (position below _limit, the
// last frame's index), so the loop needs no wrap or end test. Inside the run the position is
// 32.32 fixed point: an integer add per frame instead of a chain of double adds, and the
// frame index and fraction fall out of it without a conversion. Returns the frames mixed.
template <int ClipChannels, bool MonoOut>
int MixRun(const float* _data, double& _pos, double _step, double _limit, float* _out, int _frames,
           int _stride, float _gain)
{
    constexpr double kOne = 4294967296.0; // 2^32
    const auto start = static_cast<std::uint64_t>(_pos * kOne);
    const auto step = static_cast<std::uint64_t>(std::llround(_step * kOne));
    const auto limit = static_cast<std::uint64_t>(_limit * kOne);
    // A step too small for 32 fraction bits rounds to 0. Returning 0 avoids dividing by it and
    // leaves the frame to the caller's own single-frame path.
    if (start >= limit || step == 0)
    {
        return 0;
    }
    // Division rounded up: from 7.5 to a limit of 9 in steps of 0.5 there are 3 frames, at 7.5,
    // 8.0 and 8.5.
    const std::uint64_t fit = (limit - start + step - 1) / step; // frames with a position below the limit
    const int count = static_cast<int>(std::min<std::uint64_t>(fit, static_cast<std::uint64_t>(_frames)));
    std::uint64_t p = start;
    for (int f = 0; f < count; ++f)
    {
        // The high 32 bits are the frame index and the low 32 the fraction: 7.5 gives index 7 and
        // weight 0.5. As the index is below the last frame, the neighbour read next to it is
        // inside the clip.
        const auto i = static_cast<size_t>(p >> 32);
        const float t = static_cast<float>(static_cast<std::uint32_t>(p)) * (1.0f / 4294967296.0f);
        const float* a = _data + i * ClipChannels;
        const float* b = a + ClipChannels;
        const float left = a[0] + (b[0] - a[0]) * t;
        const float right = ClipChannels > 1 ? a[1] + (b[1] - a[1]) * t : left;
        float* frame = _out + static_cast<size_t>(f) * static_cast<size_t>(_stride);
        if constexpr (MonoOut)
        {
            frame[0] += 0.5f * (left + right) * _gain;
        }
        else
        {
            frame[0] += left * _gain;
            frame[1] += right * _gain;
        }
        p += step;
    }
    // Hands the position after the last mixed frame back to the caller; it may lie at or past the
    // limit.
    _pos = static_cast<double>(p) / kOne;
    return count;
}

using RunFunction = int (*)(const float*, double&, double, double, float*, int, int, float);

// A clip at the device's rate from a whole frame on: every interpolation weight is 0, so each
// output frame is the clip's frame as it stands and the sum needs no interpolation at all.
// The samples come out as the interpolating run gives them (a + (b - a) * 0 is a for every
// finite sample, and a zero's sign cannot show in a sum that starts from +0).
// Stereo output, the usual device, has its stride fixed at compile time so the loop vectorises.
template <int ClipChannels, bool MonoOut, int FixedStride = 0>
void MixStraight(const float* __restrict _data, float* __restrict _out, int _frames, int _stride, float _gain)
{
    const size_t stride = FixedStride > 0 ? static_cast<size_t>(FixedStride) : static_cast<size_t>(_stride);
    for (int f = 0; f < _frames; ++f)
    {
        const float* a = _data + static_cast<size_t>(f) * ClipChannels;
        const float left = a[0];
        const float right = ClipChannels > 1 ? a[1] : left;
        float* frame = _out + static_cast<size_t>(f) * stride;
        if constexpr (MonoOut)
        {
            frame[0] += 0.5f * (left + right) * _gain;
        }
        else
        {
            frame[0] += left * _gain;
            frame[1] += right * _gain;
        }
    }
}

using StraightFunction = void (*)(const float*, float*, int, int, float);

StraightFunction StraightFor(int _clipChannels, int _outChannels)
{
    // Only two-channel output gets the fixed stride; wider outputs need the stride at run time to
    // skip their remaining channels.
    if (_clipChannels > 1)
    {
        return _outChannels == 1   ? &MixStraight<2, true>
               : _outChannels == 2 ? &MixStraight<2, false, 2>
                                   : &MixStraight<2, false>;
    }
    return _outChannels == 1   ? &MixStraight<1, true>
           : _outChannels == 2 ? &MixStraight<1, false, 2>
                               : &MixStraight<1, false>;
}

RunFunction RunFor(int _clipChannels, int _outChannels)
{
    if (_clipChannels > 1)
    {
        return _outChannels == 1 ? &MixRun<2, true> : &MixRun<2, false>;
    }
    return _outChannels == 1 ? &MixRun<1, true> : &MixRun<1, false>;
}
} // namespace

void Mixer::MixInto(Voice& _voice, float* _out, int _frames, int _channels, double _step, float _gain)
{
    const AudioClip& clip = *_voice.clip;
    const float* data = clip.data();
    const int length = clip.samples();
    const int clipChannels = clip.channels();
    const double end = static_cast<double>(length);
    const double lastFrame = end - 1.0;
    double pos = _voice.position;
    // A step of exactly 1 from a whole frame stays on whole frames for the entire run, wraps
    // included, so interpolation has nothing to do.
    if (_step == 1.0 && pos == std::floor(pos))
    {
        MixStraightInto(_voice, _out, _frames, _channels, _gain);
        return;
    }
    const RunFunction run = RunFor(clipChannels, _channels);

    for (int f = 0; f < _frames;)
    {
        if (pos >= end)
        {
            if (!_voice.loop)
            {
                _voice.active = false;
                break;
            }
            // Keeps the fraction across the seam: with 100 frames, 100.4 becomes 0.4. Jumping to 0
            // would shift the timing a little on each loop.
            pos = std::fmod(pos, end);
        }
        float* frame = _out + static_cast<size_t>(f) * static_cast<size_t>(_channels);
        if (pos < lastFrame)
        {
            // Stops at the clip's last frame, so the loop comes round again for the seam or the
            // end.
            const int mixed = run(data, pos, _step, lastFrame, frame, _frames - f, _channels, _gain);
            if (mixed > 0)
            {
                f += mixed;
                continue;
            }
        }
        // Past the last frame: towards the first one when looping, else held.
        const float t = static_cast<float>(std::max(0.0, pos - lastFrame));
        const float* a = data + static_cast<size_t>(length - 1) * static_cast<size_t>(clipChannels);
        // With 100 frames and position 99.25, a looping voice blends a quarter of the way from
        // frame 99 to frame 0, which joins the loop without a gap.
        const float* b = _voice.loop ? data : a;
        const float left = a[0] + (b[0] - a[0]) * t;
        const float right = clipChannels > 1 ? a[1] + (b[1] - a[1]) * t : left;
        if (_channels == 1)
        {
            frame[0] += 0.5f * (left + right) * _gain;
        }
        else
        {
            frame[0] += left * _gain;
            frame[1] += right * _gain;
        }
        pos += _step;
        ++f;
    }
    _voice.position = pos;
    // The run may have finished exactly at the clip's end; ending the voice here frees its slot
    // now and not one render later.
    if (!_voice.loop && pos >= end)
    {
        _voice.active = false;
    }
}

void Mixer::MixStraightInto(Voice& _voice, float* _out, int _frames, int _channels, float _gain)
{
    const AudioClip& clip = *_voice.clip;
    const int clipChannels = clip.channels();
    const int length = clip.samples();
    const StraightFunction straight = StraightFor(clipChannels, _channels);
    auto frame = static_cast<std::int64_t>(_voice.position);
    for (int f = 0; f < _frames;)
    {
        if (frame >= length)
        {
            if (!_voice.loop)
            {
                _voice.active = false;
                break;
            }
            frame %= length;
        }
        // Each piece stops at the buffer's end or the clip's, whichever is nearer. A looping clip
        // of 100 frames at frame 90 fills 256 frames in pieces of 10, 100, 100 and 46.
        const int count = static_cast<int>(std::min<std::int64_t>(_frames - f, length - frame));
        straight(clip.data() + static_cast<size_t>(frame) * static_cast<size_t>(clipChannels),
                 _out + static_cast<size_t>(f) * static_cast<size_t>(_channels), count, _channels, _gain);
        frame += count;
        f += count;
    }
    // A looping voice may be left exactly at the clip's length; the next mix wraps it before
    // reading.
    _voice.position = static_cast<double>(frame);
    if (!_voice.loop && frame >= length)
    {
        _voice.active = false;
    }
}

void Mixer::RenderVoice(Voice& _voice, float* _out, int _frames, int _channels, int _sampleRate)
{
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz device moves by 0.5.
    const double step = static_cast<double>(_voice.clip->frequency()) / static_cast<double>(_sampleRate);
    for (int f = 0; f < _frames && _voice.active;)
    {
        int count = _frames - f;
        float gain = _voice.gain;
        if (_voice.gain != _voice.volume)
        {
            // Gliding: a short run at the gain halfway through it.
            count = std::min(count, kGlideStepFrames);
            // At the default pace and 48000 Hz, 16 frames move the gain by about 0.011, so silence
            // to full takes 90 runs, or 0.03 seconds. The min and max below stop it exactly on the
            // target, which is what ends the gliding.
            const float move = _voice.glide * static_cast<float>(count) / static_cast<float>(_sampleRate);
            _voice.gain = _voice.volume > _voice.gain ? std::min(_voice.volume, _voice.gain + move)
                                                      : std::max(_voice.volume, _voice.gain - move);
            if (_voice.gain == _voice.volume && _voice.fadingIn)
            {
                _voice.fadingIn = false; // faded in: later changes glide quickly
                _voice.glide = 1.0f / kGlideSeconds;
            }
            gain = 0.5f * (gain + _voice.gain);
        }
        const float total = gain * masterGain;
        // Covers a master gain of 0 as well as a silent voice: nothing is added, but time still
        // passes for it.
        if (total <= 0.0f)
        {
            Advance(_voice, count, step);
        }
        else
        {
            MixInto(_voice, _out + static_cast<size_t>(f) * static_cast<size_t>(_channels), count, _channels,
                    step, total);
        }
        f += count;
        // Tested after mixing, so the last piece of the fade is still heard.
        if (_voice.releasing && _voice.gain <= 0.0f)
        {
            _voice.active = false;
        }
    }
    // Set even if the block was silent. From here on volume changes glide and Release() fades
    // instead of cutting.
    _voice.sounded = true;
}

float Mixer::Limit(float* _out, int _frames, int _channels, int _sampleRate)
{
    // The share of the missing gain won back per frame. At 48000 Hz the time constant is 5760
    // frames, after which about 63 percent of the gap has closed.
    const float recover = 1.0f - std::exp(-1.0f / (kLimiterReleaseSeconds * static_cast<float>(_sampleRate)));
    float peak = 0.0f;
    for (int f = 0; f < _frames; ++f)
    {
        float* frame = _out + static_cast<size_t>(f) * static_cast<size_t>(_channels);
        float loudest = 0.0f;
        for (int c = 0; c < _channels; ++c)
        {
            // One gain serves all channels of a frame, taken from the loudest, so limiting does
            // not shift the balance between left and right.
            loudest = std::max(loudest, std::fabs(frame[c]));
        }
        if (loudest * limiterGain > ceiling)
        {
            // With a ceiling of 0.8, a frame peaking at 1.6 brings the gain to 0.5. The ceiling is
            // above 0 here, so loudest is too and the division is sound.
            limiterGain = ceiling / loudest; // down at once: the ceiling is never passed
        }
        for (int c = 0; c < _channels; ++c)
        {
            frame[c] = std::clamp(frame[c] * limiterGain, -1.0f, 1.0f);
        }
        peak = std::max(peak, loudest * limiterGain);
        // Recovery comes after the frame is scaled, and the raised gain is tested against the next
        // frame before it is used.
        limiterGain += (1.0f - limiterGain) * recover;
    }
    return std::min(peak, 1.0f);
}

float Mixer::Render(float* _out, int _frames, int _channels, int _sampleRate)
{
    if (!_out || _frames <= 0 || _channels <= 0)
    {
        return 0.0f;
    }
    // Voices add to what is in the buffer, so it must start at zero. Clearing it before the rate
    // check also leaves silence when the rate is unusable.
    std::memset(_out, 0, sizeof(float) * static_cast<size_t>(_frames) * static_cast<size_t>(_channels));
    if (_sampleRate <= 0)
    {
        return 0.0f;
    }
    for (Voice& v : voices)
    {
        // Skipping a paused voice holds its position and also any fade or glide in progress.
        if (v.active && !v.paused)
        {
            RenderVoice(v, _out, _frames, _channels, _sampleRate);
        }
    }
    // The limiter runs once on the finished sum, because single voices may each be within range
    // while their total is not.
    if (ceiling > 0.0f)
    {
        return Limit(_out, _frames, _channels, _sampleRate);
    }
    float peak = 0.0f;
    const size_t count = static_cast<size_t>(_frames) * static_cast<size_t>(_channels);
    for (size_t i = 0; i < count; ++i)
    {
        _out[i] = std::clamp(_out[i], -1.0f, 1.0f);
        peak = std::max(peak, std::fabs(_out[i]));
    }
    return peak;
}

} // namespace engine
