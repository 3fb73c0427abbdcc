// The washer's running sounds: the motor and pump under the water, and the water itself in its
// two colours. Part of SoundRecipes.

#include "game/audio/SoundRecipes.h"
#include "game/audio/SynthTools.h"

#include <cmath>
#include <vector>

namespace jetwash
{

namespace
{
using engine::AudioClip;
using engine::AudioClipPtr;
using namespace synth;
using Kind = Biquad::Kind;

constexpr float kRotorHz = 48.0f; // about 2900 turns a minute

// Loops last whole half-seconds: every partial below at a multiple of 0.5 Hz then joins.
float LoopSeconds(float _seconds)
{
    const float seconds = std::isfinite(_seconds) ? std::clamp(_seconds, 0.5f, 30.0f) : 2.0f;
    return std::round(seconds * 2.0f) / 2.0f;
}

// A modulation near _hz that fits a whole number of times into the loop.
float LoopRate(float _hz, float _loopSeconds)
{
    return std::max(1.0f, std::round(_hz * _loopSeconds)) / _loopSeconds;
}

struct Partial
{
    int harmonic; // of the rotor
    float level;
};

// The three pistons make the third harmonic and its multiples the strongest.
constexpr Partial kPumpPartials[] = {{1, 0.55f},  {2, 0.30f},  {3, 1.0f},  {4, 0.18f}, {5, 0.12f},
                                     {6, 0.50f},  {7, 0.08f},  {8, 0.07f}, {9, 0.28f}, {10, 0.05f},
                                     {12, 0.14f}, {15, 0.07f}, {18, 0.04f}};
} // namespace

AudioClipPtr SoundRecipes::WasherHumLoop(float _seconds)
{
    const float loop = LoopSeconds(_seconds);
    const int n = Frames(loop, kRate);
    // The valves' knock: a band of noise gated by every piston stroke.
    Biquad knockBand(Kind::BandPass, 1400.0f, 1.5f, kRate);
    std::vector<float> s = LoopedNoise(n, 4242, kRate, [&](float _white) { return knockBand.Step(_white); });

    Noise phases(97);
    float offsets[std::size(kPumpPartials)];
    for (float& o : offsets)
    {
        o = kTwoPi * (phases.Next() * 0.5f + 0.5f); // random phases keep the waveform's peaks low
    }
    const float wobble = LoopRate(0.5f, loop); // the speed drifts about 0.7 % ...
    const float depth = 0.35f / wobble;        // ... as a phase swing of the rotor
    const float throb = LoopRate(3.0f, loop);  // and the level beats a little
    const float drift = LoopRate(1.5f, loop);
    for (int i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kRate;
        const float rotor = kTwoPi * kRotorHz * t + depth * std::sin(kTwoPi * wobble * t);
        float tone = 0.0f;
        for (size_t k = 0; k < std::size(kPumpPartials); ++k)
        {
            tone += kPumpPartials[k].level *
                    std::sin(static_cast<float>(kPumpPartials[k].harmonic) * rotor + offsets[k]);
        }
        tone += 0.12f * std::sin(kTwoPi * 100.0f * t); // the motor's electrical hum
        const float stroke = std::pow(0.5f + 0.5f * std::cos(3.0f * rotor), 8.0f);
        const float level =
            1.0f + 0.05f * std::sin(kTwoPi * throb * t) + 0.03f * std::sin(kTwoPi * drift * t + 1.0f);
        s[static_cast<size_t>(i)] = level * (tone + 0.9f * stroke * s[static_cast<size_t>(i)]);
    }
    Normalise(s, 0.28f); // under the water, and room for the music over both
    return AudioClip::Create("washer hum", std::move(s), 1, kRate);
}

AudioClipPtr SoundRecipes::SprayLoop(bool _straightJet, float _seconds)
{
    const float loop = LoopSeconds(_seconds);
    const int n = Frames(loop, kRate);
    std::vector<float> s;
    float flutterRate = 0.0f;
    float flutterDepth = 0.0f;
    if (_straightJet)
    {
        // Narrow and hard: a hiss with its weight high up, a faint whistle in it.
        Biquad cutLow1(Kind::HighPass, 2200.0f, 0.7f, kRate), cutLow2(Kind::HighPass, 2600.0f, 0.7f, kRate);
        Biquad edge(Kind::Peak, 5200.0f, 1.0f, kRate, 7.0f);
        Biquad cutHigh1(Kind::LowPass, 9000.0f, 0.7f, kRate), cutHigh2(Kind::LowPass, 9500.0f, 0.7f, kRate);
        Biquad whistle(Kind::BandPass, 3400.0f, 25.0f, kRate);
        s = LoopedNoise(n, 5150, kRate,
                        [&](float _white)
                        {
                            const float hiss =
                                cutHigh2.Step(cutHigh1.Step(edge.Step(cutLow2.Step(cutLow1.Step(_white)))));
                            return hiss + 0.4f * whistle.Step(_white);
                        });
        flutterRate = LoopRate(11.0f, loop);
        flutterDepth = 0.07f;
    }
    else
    {
        // Wide and soft: a rush of water with its weight low, dull above 3 kHz.
        Biquad cutLow(Kind::HighPass, 300.0f, 0.7f, kRate);
        Biquad body(Kind::Peak, 900.0f, 0.8f, kRate, 4.0f);
        Biquad cutHigh1(Kind::LowPass, 2800.0f, 0.7f, kRate), cutHigh2(Kind::LowPass, 3200.0f, 0.6f, kRate);
        s = LoopedNoise(n, 1234, kRate,
                        [&](float _white)
                        { return cutHigh2.Step(cutHigh1.Step(body.Step(cutLow.Step(_white)))); });
        flutterRate = LoopRate(5.5f, loop);
        flutterDepth = 0.12f;
    }
    for (int i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kRate;
        s[static_cast<size_t>(i)] *= 1.0f - flutterDepth + flutterDepth * std::sin(kTwoPi * flutterRate * t);
    }
    // The same loudness for both, so that a change of nozzle changes the colour, not the level.
    NormaliseRms(s, 0.11f, 0.5f);
    return AudioClip::Create(_straightJet ? "spray jet" : "spray fan", std::move(s), 1, kRate);
}

} // namespace jetwash
