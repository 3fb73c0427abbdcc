/*
 * Synthesises sound clips sample by sample. A recipe sizes a float buffer with Frames, fills it
 * from sines and seeded noise shaped by envelopes and LowPass, scales it with Normalise and moves
 * it into Make. Generators and filters are locals, so calls share no state and equal arguments
 * give equal samples. Normalise must come last: sums may pass 1.0 while mixing, and it brings them
 * back to the chosen peak.
 */
#include "game/audio/SoundRecipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace jetwash
{

namespace
{
using engine::AudioClip;
using engine::AudioClipPtr;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Small, fast, deterministic noise.
class Noise
{
public:
    // Xorshift maps zero to zero for ever, so a zero seed is swapped for a fixed non-zero one.
    explicit Noise(std::uint32_t _seed) : state(_seed ? _seed : 0x9E3779B9u) {}
    float Next() // -1..1
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 maps the unsigned range to 0..2 before the shift down: 3221225472 gives
        // 1.5 - 1 = 0.5.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state;
};

// One-pole low-pass; _cutoff in Hz.
class LowPass
{
public:
    LowPass(float _cutoff, int _rate) { SetCutoff(_cutoff, _rate); }
    void SetCutoff(float _cutoff, int _rate)
    {
        // A positive cutoff gives a coefficient between 0 and 1, the share of the gap closed per
        // sample: 6000 Hz at 44100 gives about 0.57. The held value is untouched, so a cutoff can
        // change mid-sound without a jump.
        coefficient = 1.0f - std::exp(-kTwoPi * _cutoff / static_cast<float>(_rate));
    }
    float Step(float _in)
    {
        value += coefficient * (_in - value);
        return value;
    }

private:
    float coefficient = 1.0f;
    float value = 0.0f;
};

int Frames(float _seconds, int _rate)
{
    return std::max(1, static_cast<int>(std::lround(_seconds * _rate)));
}

// Scales so the loudest sample sits at _peak.
void Normalise(std::vector<float>& _samples, float _peak)
{
    float loudest = 0.0f;
    for (float s : _samples)
    {
        loudest = std::max(loudest, std::fabs(s));
    }
    // A silent buffer stays as it is, since dividing by its zero peak would fill it with NaN.
    if (loudest > 0.0f)
    {
        for (float& s : _samples)
        {
            s *= _peak / loudest;
        }
    }
}

AudioClipPtr Make(const char* _name, std::vector<float> _samples, int _channels, int _rate)
{
    return AudioClip::Create(_name, std::move(_samples), _channels, _rate);
}

float NoteFrequency(int _midi)
{
    return 440.0f * std::pow(2.0f, static_cast<float>(_midi - 69) / 12.0f);
}

} // namespace

AudioClipPtr SoundRecipes::Click()
{
    const int n = Frames(0.04f, kRate);
    std::vector<float> s(static_cast<size_t>(n));
    Noise noise(7);
    LowPass soften(6000.0f, kRate);
    for (int i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kRate;
        const float body = std::sin(kTwoPi * 1800.0f * t) * std::exp(-t * 140.0f);
        const float snap = soften.Step(noise.Next()) * std::exp(-t * 400.0f);
        s[static_cast<size_t>(i)] = 0.7f * body + 0.5f * snap;
    }
    Normalise(s, 0.6f);
    return Make("click", std::move(s), 1, kRate);
}

AudioClipPtr SoundRecipes::SprayNoiseLoop(float _seconds)
{
    const int n = Frames(std::clamp(_seconds, 0.25f, 30.0f), kRate);
    // At most a quarter of the loop and at most 0.1 s: 2 s gives min(22050, 4410) = 4410 frames,
    // the 0.25 s minimum gives 2756.
    const int fade = std::min(n / 4, kRate / 10);
    // Extra samples past the end are cross-faded over the start, so the loop has no seam.
    std::vector<float> raw(static_cast<size_t>(n + fade));
    Noise noise(1234);
    LowPass high(3500.0f, kRate);
    LowPass low(300.0f, kRate);
    for (size_t i = 0; i < raw.size(); ++i)
    {
        const float white = noise.Next();
        const float band = high.Step(white) - low.Step(white); // roughly 300 Hz .. 3.5 kHz
        raw[i] = band + 0.15f * white;
    }
    std::vector<float> s(raw.begin(), raw.begin() + n);
    for (int i = 0; i < fade; ++i)
    {
        // At i = 0 the weight is 0, so the loop opens on raw[n], the very sample that followed its
        // last one, raw[n - 1]; by the end of the fade the original start has taken over.
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        s[static_cast<size_t>(i)] =
            s[static_cast<size_t>(i)] * w + raw[static_cast<size_t>(n + i)] * (1.0f - w);
    }
    // A flutter that repeats a whole number of times per loop.
    const float cycles = std::max(1.0f, std::round(static_cast<float>(n) / kRate * 7.0f));
    // Two seconds give round(14) = 14 cycles; a fraction here would make the level jump where the
    // loop restarts.
    for (int i = 0; i < n; ++i)
    {
        const float phase = kTwoPi * cycles * static_cast<float>(i) / static_cast<float>(n);
        s[static_cast<size_t>(i)] *= 0.85f + 0.15f * std::sin(phase);
    }
    Normalise(s, 0.5f);
    return Make("spray loop", std::move(s), 1, kRate);
}

AudioClipPtr SoundRecipes::Chime()
{
    const int n = Frames(1.5f, kRate);
    std::vector<float> s(static_cast<size_t>(n));
    struct Strike
    {
        float start;
        float frequency;
    };
    const Strike strikes[] = {{0.0f, NoteFrequency(84)}, {0.12f, NoteFrequency(91)}}; // C6 then G6
    const float partials[][2] = {{1.0f, 1.0f}, {2.76f, 0.35f}, {5.4f, 0.15f}};        // bell-like overtones
    for (const Strike& k : strikes)
    {
        for (int i = static_cast<int>(k.start * kRate); i < n; ++i)
        {
            const float t = static_cast<float>(i) / kRate - k.start;
            const float attack = std::min(1.0f, t / 0.003f);
            float v = 0.0f;
            for (const auto& p : partials)
            {
                // Each partial decays at 2.5 plus its ratio, 3.5 for the fundamental and 7.9 for
                // the highest, so the tone mellows as it rings.
                v += p[1] * std::sin(kTwoPi * k.frequency * p[0] * t) * std::exp(-t * (2.5f + p[0]));
            }
            s[static_cast<size_t>(i)] += attack * v;
        }
    }
    Normalise(s, 0.7f);
    return Make("chime", std::move(s), 1, kRate);
}

AudioClipPtr SoundRecipes::Whoosh(bool _starting)
{
    const int n = Frames(0.35f, kRate);
    std::vector<float> s(static_cast<size_t>(n));
    Noise noise(_starting ? 99 : 77);
    LowPass sweep(200.0f, kRate);
    float motorPhase = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const float x = static_cast<float>(i) / static_cast<float>(n); // 0..1
        const float rise = _starting ? x : 1.0f - x;
        // Set before every Step, so the constructor's 200 Hz never filters a sample; the cutoff
        // runs between 200 and 4000 Hz, upwards when starting and downwards when stopping.
        sweep.SetCutoff(200.0f + 3800.0f * rise, kRate);
        const float envelope = std::sin(std::numbers::pi_v<float> * x);
        // Phase is summed step by step because the pitch moves between 60 and 200 Hz; computing it
        // as current frequency times time would bend the pitch wrongly.
        motorPhase += kTwoPi * (60.0f + 140.0f * rise) / kRate;
        s[static_cast<size_t>(i)] = envelope * (sweep.Step(noise.Next()) + 0.3f * std::sin(motorPhase));
    }
    Normalise(s, 0.6f);
    return Make(_starting ? "gun start" : "gun stop", std::move(s), 1, kRate);
}

AudioClipPtr SoundRecipes::Footstep(std::uint32_t _seed)
{
    // Multiplying spreads neighbouring seeds over 32 bits, and unsigned overflow simply wraps.
    // This separate generator draws length (0.12 to 0.17 s) and then pitch (70 to 100 Hz);
    // swapping the draws changes the footsteps.
    Noise pick(_seed * 2654435761u + 1u);
    const float length = 0.12f + 0.05f * (pick.Next() * 0.5f + 0.5f);
    const float pitch = 70.0f + 30.0f * (pick.Next() * 0.5f + 0.5f);
    const int n = Frames(length, kRate);
    std::vector<float> s(static_cast<size_t>(n));
    Noise noise(_seed + 17u);
    LowPass dull(900.0f, kRate);
    for (int i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kRate;
        const float envelope = std::min(1.0f, t / 0.004f) * std::exp(-t * 30.0f);
        s[static_cast<size_t>(i)] =
            envelope * (dull.Step(noise.Next()) + 0.6f * std::sin(kTwoPi * pitch * t));
    }
    Normalise(s, 0.5f);
    return Make("footstep", std::move(s), 1, kRate);
}

AudioClipPtr SoundRecipes::MusicLoop(int _bars, float _tempo, std::uint32_t _seed)
{
    constexpr int kMusicRate = 22050;
    const int bars = std::clamp(_bars, 1, 64);
    // NaN and infinity fall back to 96 first, as NaN would pass through clamp and reach Frames.
    // Eight bars at 96 last 8 * 4 * 0.625 = 20 s, or 441000 frames.
    const float tempo = std::clamp(std::isfinite(_tempo) ? _tempo : 96.0f, 40.0f, 240.0f);
    const float beat = 60.0f / tempo;
    const int n = Frames(beat * 4.0f * static_cast<float>(bars), kMusicRate);
    std::vector<float> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));

    // Notes wrap past the end to the start, so release tails carry over the loop point.
    const auto addNote =
        [&](float _start, float _duration, int _midi, float _level, float _pan, float _decay, bool _soft)
    {
        const float f = NoteFrequency(_midi);
        const int first = static_cast<int>(_start * kMusicRate);
        const int count = static_cast<int>((_duration + 0.6f) * kMusicRate);
        for (int k = 0; k < count; ++k)
        {
            const float t = static_cast<float>(k) / kMusicRate;
            const float attack = std::min(1.0f, t / (_soft ? 0.25f : 0.005f));
            const float release = t > _duration ? std::exp(-(t - _duration) * 12.0f) : 1.0f;
            // Soft notes hold their level and ignore _decay; the others fade from the start.
            const float body = _soft ? 1.0f : std::exp(-t * _decay);
            float v = std::sin(kTwoPi * f * t);
            if (_soft)
            {
                v = 0.6f * v + 0.4f * std::sin(kTwoPi * f * 1.004f * t); // gentle chorus
            }
            else
            {
                v += 0.25f * std::sin(kTwoPi * f * 2.0f * t);
            }
            const float sample = _level * attack * release * body * v;
            const size_t at = static_cast<size_t>((first + k) % n);
            left[at] += sample * (1.0f - _pan);
            right[at] += sample * (1.0f + _pan);
        }
    };

    // C major, A minor, F major, G major: root and chord tones.
    const int roots[] = {48, 45, 41, 43};
    const int chords[][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    Noise variation(_seed);
    for (int bar = 0; bar < bars; ++bar)
    {
        const int c = bar % 4;
        const float barStart = static_cast<float>(bar) * 4.0f * beat;
        for (int tone = 0; tone < 3; ++tone)
        {
            addNote(barStart, 4.0f * beat, chords[c][tone], 0.05f, tone == 1 ? -0.3f : 0.3f, 0.0f, true);
        }
        for (int b = 0; b < 4; ++b)
        {
            // Even values of b play the root and odd ones the octave above: 48, 60, 48, 60 in the
            // first bar.
            addNote(barStart + static_cast<float>(b) * beat, beat * 0.9f, roots[c] - (b % 2 ? 0 : 12) + 12,
                    0.22f, 0.0f, 3.0f, false);
        }
        for (int eighth = 0; eighth < 8; ++eighth)
        {
            // Drawn once per eighth and used only for the octave, so the seed alters register,
            // never the chord tone or rhythm.
            const float v = variation.Next();
            // Gives tones 0, 1, 2, 1, 1, 2, 0, 1 across the bar.
            const int tone = eighth % 4 == 3 ? 1 : (eighth % 3);
            // About one note in five goes an octave up; the 12 taken off below leaves the rest at
            // chord pitch.
            const int octave = v > 0.6f ? 24 : 12;
            const float pan = eighth % 2 ? 0.4f : -0.4f;
            addNote(barStart + static_cast<float>(eighth) * beat * 0.5f, beat * 0.4f,
                    chords[c][tone] + octave - 12, 0.09f, pan, 6.0f, false);
        }
    }

    std::vector<float> stereo(static_cast<size_t>(n) * 2);
    for (size_t i = 0; i < static_cast<size_t>(n); ++i)
    {
        stereo[2 * i] = left[i];
        stereo[2 * i + 1] = right[i];
    }
    // Both channels are scaled together, which keeps the panning balance.
    Normalise(stereo, 0.6f);
    return Make("music loop", std::move(stereo), 2, kMusicRate);
}

} // namespace jetwash
