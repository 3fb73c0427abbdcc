/*
 * Computes the game's sounds sample by sample instead of loading recordings. Each recipe fills a
 * float buffer from sine waves, filtered noise or both under an envelope, normalises it to its own
 * level and wraps it in a clip. Generators and filters are locals seeded with constants or the
 * caller's seed, so recipes pass no state to one another. The effects here are mono at kRate,
 * while the music is stereo at a lower rate of its own.
 */
#include "game/audio/SoundRecipes.h"

#include "game/audio/SynthTools.h"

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

using namespace synth;

AudioClipPtr Make(const char* _name, std::vector<float> _samples, int _channels, int _rate)
{
    return AudioClip::Create(_name, std::move(_samples), _channels, _rate);
}

float NoteFrequency(int _midi)
{
    // Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so 81 gives
    // 880 Hz and 60 about 261.6 Hz.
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
        // The decay does the fading out: at the 0.04 s end exp(-5.6) leaves about 0.4% of the
        // body, so the cut is not heard as a second click.
        const float body = std::sin(kTwoPi * 1800.0f * t) * std::exp(-t * 140.0f);
        const float snap = soften.Step(noise.Next()) * std::exp(-t * 400.0f);
        s[static_cast<size_t>(i)] = 0.7f * body + 0.5f * snap;
    }
    Normalise(s, 0.6f);
    return Make("click", std::move(s), 1, kRate);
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
            // Time runs from the strike's own start, and samples are added, so the second note
            // rings over the tail of the first.
            const float t = static_cast<float>(i) / kRate - k.start;
            const float attack = std::min(1.0f, t / 0.003f);
            float v = 0.0f;
            for (const auto& p : partials)
            {
                // Higher partials die sooner, as in a bell: the decay rates are 3.5, 5.26 and 7.9
                // per second.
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
    LowPass sweepAgain(200.0f, kRate); // two poles: the rush fades out above the sweep, not flat to the top
    float motorPhase = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const float x = static_cast<float>(i) / static_cast<float>(n); // 0..1
        // The same sweep runs backwards for the stop: the cutoff moves between 200 and 4000 Hz and
        // the motor between 60 and 200 Hz.
        const float rise = _starting ? x : 1.0f - x;
        sweep.SetCutoff(200.0f + 3800.0f * rise, kRate);
        sweepAgain.SetCutoff(200.0f + 3800.0f * rise, kRate);
        const float envelope = std::sin(std::numbers::pi_v<float> * x);
        // The phase is accumulated because the frequency changes with each sample; sin(2 pi f t)
        // with a moving f would sweep to the wrong pitches.
        motorPhase += kTwoPi * (60.0f + 140.0f * rise) / kRate;
        s[static_cast<size_t>(i)] =
            envelope * (2.0f * sweepAgain.Step(sweep.Step(noise.Next())) + 0.3f * std::sin(motorPhase));
    }
    Normalise(s, 0.38f); // over the music and the washer spinning up or down
    return Make(_starting ? "gun start" : "gun stop", std::move(s), 1, kRate);
}

AudioClipPtr SoundRecipes::Footstep(std::uint32_t _seed)
{
    // A separate generator picks length and pitch, so those draws do not use up the noise below.
    // The multiplication wraps, being unsigned. With Next between -1 and 1, steps last 0.12 to
    // 0.17 s at 70 to 100 Hz.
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
    // std::clamp lets NaN through, hence the finite test first. The limits keep the division below
    // away from zero and n positive, which the modulo in addNote needs.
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
        // The extra 0.6 s holds the release, which has dropped to exp(-7.2), under 0.1%, when the
        // note is cut.
        const int count = static_cast<int>((_duration + 0.6f) * kMusicRate);
        for (int k = 0; k < count; ++k)
        {
            const float t = static_cast<float>(k) / kMusicRate;
            const float attack = std::min(1.0f, t / (_soft ? 0.25f : 0.005f));
            const float release = t > _duration ? std::exp(-(t - _duration) * 12.0f) : 1.0f;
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
            // At tempo 96 with eight bars, the last pad ends at 20 s, and its tail lands on the
            // first 0.6 s of the loop.
            const size_t at = static_cast<size_t>((first + k) % n);
            // A pan of 0.3 gives gains of 0.7 left and 1.3 right; 0 leaves both at 1.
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
            // Beats 0 and 2 play the root, 1 and 3 the octave above: 48, 60, 48, 60 in the C bar.
            addNote(barStart + static_cast<float>(b) * beat, beat * 0.9f, roots[c] - (b % 2 ? 0 : 12) + 12,
                    0.22f, 0.0f, 3.0f, false);
        }
        for (int eighth = 0; eighth < 8; ++eighth)
        {
            const float v = variation.Next();
            // Over the eight eighths this picks chord tones 0, 1, 2, 1, 1, 2, 0, 1.
            const int tone = eighth % 4 == 3 ? 1 : (eighth % 3);
            // The call below takes 12 off again, so a note sounds at chord pitch, or one octave up
            // when the draw exceeds 0.6.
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
    // Both channels are normalised as one buffer, so they share a gain and the panning keeps its
    // balance.
    Normalise(stereo, 0.42f); // a bed under the washer: the two together stay below the limiter
    return Make("music loop", std::move(stereo), 2, kMusicRate);
}

} // namespace jetwash
