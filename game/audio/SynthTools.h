#pragma once

// Building blocks of the sound recipes: deterministic noise, one-pole and two-pole filters,
// seamless noise loops and level scaling. Internal to game/audio; plain arithmetic, no state
// shared between calls.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace jetwash::synth
{

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Small, fast, deterministic white noise in -1..1. Its own xorshift rather than engine::Random:
// every sound recipe's samples (and the sound tests' expectations) follow from these numbers.
class Noise
{
public:
    explicit Noise(std::uint32_t _seed) : state(_seed ? _seed : 0x9E3779B9u) {}
    float Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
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

// A two-pole filter after the usual audio cookbook formulas (12 dB an octave).
class Biquad
{
public:
    enum class Kind
    {
        LowPass,
        HighPass,
        BandPass, // 0 dB at the centre
        Peak      // _gainDb at the centre, flat elsewhere
    };

    Biquad(Kind _kind, float _frequency, float _q, int _rate, float _gainDb = 0.0f)
    {
        const float w = kTwoPi * _frequency / static_cast<float>(_rate);
        const float cosW = std::cos(w);
        const float alpha = std::sin(w) / (2.0f * _q);
        const float a = std::pow(10.0f, _gainDb / 40.0f);
        float a0 = 1.0f + alpha;
        a1 = -2.0f * cosW;
        a2 = 1.0f - alpha;
        switch (_kind)
        {
        case Kind::LowPass:
            b0 = b2 = (1.0f - cosW) * 0.5f;
            b1 = 1.0f - cosW;
            break;
        case Kind::HighPass:
            b0 = b2 = (1.0f + cosW) * 0.5f;
            b1 = -(1.0f + cosW);
            break;
        case Kind::BandPass:
            b0 = alpha;
            b1 = 0.0f;
            b2 = -alpha;
            break;
        case Kind::Peak:
            b0 = 1.0f + alpha * a;
            b1 = -2.0f * cosW;
            b2 = 1.0f - alpha * a;
            a0 = 1.0f + alpha / a;
            a2 = 1.0f - alpha / a;
            break;
        }
        b0 /= a0;
        b1 /= a0;
        b2 /= a0;
        a1 /= a0;
        a2 /= a0;
    }

    float Step(float _in)
    {
        const float out = b0 * _in + z1;
        z1 = b1 * _in - a1 * out + z2;
        z2 = b2 * _in - a2 * out;
        return out;
    }

private:
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float z1 = 0.0f, z2 = 0.0f;
};

inline int Frames(float _seconds, int _rate)
{
    return std::max(1, static_cast<int>(std::lround(_seconds * static_cast<float>(_rate))));
}

// _frames of _shape(white noise) that loop without a seam: the filters settle first, and the
// samples made past the end fade in over the start at constant power.
template <typename Shape>
std::vector<float> LoopedNoise(int _frames, std::uint32_t _seed, int _rate, Shape _shape)
{
    const int fade = std::min(_frames / 4, _rate / 10);
    const int settle = _rate / 20;
    Noise noise(_seed);
    for (int i = 0; i < settle; ++i)
    {
        _shape(noise.Next());
    }
    std::vector<float> raw(static_cast<size_t>(_frames + fade));
    for (float& s : raw)
    {
        s = _shape(noise.Next());
    }
    std::vector<float> out(raw.begin(), raw.begin() + _frames);
    for (int i = 0; i < fade; ++i)
    {
        const float w = 0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(fade);
        out[static_cast<size_t>(i)] =
            out[static_cast<size_t>(i)] * std::sin(w) + raw[static_cast<size_t>(_frames + i)] * std::cos(w);
    }
    return out;
}

inline float Peak(const std::vector<float>& _samples)
{
    float loudest = 0.0f;
    for (float s : _samples)
    {
        loudest = std::max(loudest, std::fabs(s));
    }
    return loudest;
}

inline void Scale(std::vector<float>& _samples, float _factor)
{
    for (float& s : _samples)
    {
        s *= _factor;
    }
}

// Scales so the loudest sample sits at _peak.
inline void Normalise(std::vector<float>& _samples, float _peak)
{
    const float loudest = Peak(_samples);
    if (loudest > 0.0f)
    {
        Scale(_samples, _peak / loudest);
    }
}

// Scales to the root-mean-square level _rms, and further down if the loudest sample would pass
// _peak.
inline void NormaliseRms(std::vector<float>& _samples, float _rms, float _peak)
{
    double power = 0.0;
    for (float s : _samples)
    {
        power += static_cast<double>(s) * s;
    }
    if (_samples.empty() || power <= 0.0)
    {
        return;
    }
    const float rms = static_cast<float>(std::sqrt(power / static_cast<double>(_samples.size())));
    Scale(_samples, std::min(_rms / rms, _peak / Peak(_samples)));
}

} // namespace jetwash::synth
