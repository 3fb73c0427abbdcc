/*
 * Builds clips with the game's sound recipes and judges them by their samples. A table of recipes
 * with the expected channels, length and looping feeds two tests, one for loudness and
 * repeatability and one for the loop join. Further on, a clip is turned into a power spectrum and
 * summed up as a few figures, so that the hum, the fan and the jet can be compared. The last tests
 * take the washer's layer volumes, first as plain numbers and then in a mixer together with the
 * music, where the peak of the sum must lie between two bounds.
 */
#include "game/audio/SoundRecipes.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/Mixer.h"
#include "game/audio/WasherMix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using engine::AudioClipPtr;
using jetwash::SoundRecipes;
using jetwash::WasherSpray;

namespace
{

// One row of the table. The first test calls make twice, so that two separate runs can be
// compared.
struct Recipe
{
    std::string name;
    std::function<AudioClipPtr()> make;
    int channels;
    // Both bounds are inclusive. Loops get 0.01 s either side of the expected length, one-shot
    // sounds a wide range.
    float minSeconds, maxSeconds;
    bool loops;
};

// The music row's window fits 4 bars of 4 beats at 120 beats a minute: 16 beats of 0.5 s make 8 s.
const Recipe kRecipes[] = {
    {"click", [] { return SoundRecipes::Click(); }, 1, 0.01f, 0.1f, false},
    {"washer hum", [] { return SoundRecipes::WasherHumLoop(1.0f); }, 1, 0.99f, 1.01f, true},
    {"spray fan", [] { return SoundRecipes::SprayLoop(false, 1.5f); }, 1, 1.49f, 1.51f, true},
    {"spray jet", [] { return SoundRecipes::SprayLoop(true); }, 1, 1.99f, 2.01f, true},
    {"chime", [] { return SoundRecipes::Chime(); }, 1, 0.5f, 3.0f, false},
    {"gun start", [] { return SoundRecipes::Whoosh(true); }, 1, 0.1f, 1.0f, false},
    {"gun stop", [] { return SoundRecipes::Whoosh(false); }, 1, 0.1f, 1.0f, false},
    {"footstep", [] { return SoundRecipes::Footstep(3); }, 1, 0.05f, 0.5f, false},
    {"music", [] { return SoundRecipes::MusicLoop(4, 120.0f); }, 2, 7.99f, 8.01f, true},
};

// Largest jump between neighbouring samples of one channel, end-to-start join excluded.
float LargestStep(const engine::AudioClip& _clip, int _channel)
{
    // A clip of one sample has no neighbours and gives 0; its join is then 0 too, which still
    // passes.
    float largest = 0.0f;
    for (int i = 1; i < _clip.samples(); ++i)
    {
        largest = std::max(largest, std::fabs(_clip.Sample(i, _channel) - _clip.Sample(i - 1, _channel)));
    }
    return largest;
}

TEST(SoundRecipesTest, RecipesMakeAudibleDeterministicClips)
{
    for (const Recipe& r : kRecipes)
    {
        SCOPED_TRACE(r.name);
        const AudioClipPtr clip = r.make();
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), r.channels);
        EXPECT_GE(clip->length(), r.minSeconds);
        EXPECT_LE(clip->length(), r.maxSeconds);

        float peak = 0.0f;
        double power = 0.0;
        // The data is interleaved, so this counts the floats of both channels in a stereo clip.
        const int count = clip->samples() * clip->channels();
        for (int i = 0; i < count; ++i)
        {
            peak = std::max(peak, std::fabs(clip->data()[i]));
            power += clip->data()[i] * clip->data()[i];
        }
        EXPECT_GT(peak, 0.25f); // clearly heard (the hum lies under the water)
        EXPECT_LE(peak, 0.75f); // with room for other sounds before the mix clips
        // The RMS catches what the peak misses. One sample of 0.5 in 48000 silent ones passes the
        // peak test but has an RMS of about 0.002. A NaN sample slips past std::max, yet makes the
        // power NaN, and that fails here.
        EXPECT_GT(std::sqrt(power / count), 0.01);

        const AudioClipPtr again = r.make();
        // Must stop the test on a mismatch: std::equal below reads count floats from the second
        // clip without knowing its length.
        ASSERT_EQ(again->samples(), clip->samples());
        EXPECT_TRUE(std::equal(clip->data(), clip->data() + count, again->data()));
    }
}

// The allowed join is relative to the clip itself: noise with large steps may have a large join,
// while a smooth hum must join as smoothly as it runs.
TEST(SoundRecipesTest, LoopsJoinWithoutAClick)
{
    for (const Recipe& r : kRecipes)
    {
        if (!r.loops)
        {
            continue;
        }
        SCOPED_TRACE(r.name);
        const AudioClipPtr clip = r.make();
        for (int c = 0; c < clip->channels(); ++c)
        {
            const float join = std::fabs(clip->Sample(0, c) - clip->Sample(clip->samples() - 1, c));
            EXPECT_LE(join, LargestStep(*clip, c));
        }
    }
}

// Negative, NaN, zero and huge arguments must still give a clip; its length and sound are not
// checked here.
TEST(SoundRecipesTest, OutOfRangeArgumentsStillMakeAClip)
{
    EXPECT_NE(SoundRecipes::WasherHumLoop(-5.0f), nullptr);
    EXPECT_NE(SoundRecipes::SprayLoop(true, std::nanf("")), nullptr);
    EXPECT_NE(SoundRecipes::MusicLoop(0, std::nanf("")), nullptr);
    EXPECT_NE(SoundRecipes::MusicLoop(1000, 1e9f), nullptr);
    EXPECT_NE(SoundRecipes::Footstep(1)->samples(), 0);
}

// The power spectrum of a clip's first channel over its first 2^k frames (Hann window):
// bin i is i * rate / frames Hz.
std::vector<double> PowerSpectrum(const engine::AudioClip& _clip)
{
    // The FFT below halves its input down to single values, so it needs a power of two. Of 48000
    // samples the first 32768 are used and the rest ignored.
    size_t n = 1;
    while (n * 2 <= static_cast<size_t>(_clip.samples()))
    {
        n *= 2;
    }
    std::vector<std::complex<double>> x(n);
    for (size_t i = 0; i < n; ++i)
    {
        // The window fades the cut piece to zero at its ends; without it the abrupt cut would
        // smear strong tones over distant bins and spoil the shares.
        const double hann =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n));
        x[i] = hann * _clip.Sample(static_cast<int>(i), 0);
    }
    // j counts upwards with its bits mirrored, the carry running from the top bit down. For n = 8,
    // i = 1, 2, 3 gives j = 4, 2, 6.
    for (size_t i = 1, j = 0; i < n; ++i) // bit reversal, then the butterflies
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
        {
            j ^= bit;
        }
        j ^= bit;
        // Swaps a pair once; without the test the pair would be swapped back when i reaches the
        // other index.
        if (i < j)
        {
            std::swap(x[i], x[j]);
        }
    }
    // Each pass joins neighbouring transforms of length / 2 into one of the full length, so the
    // shorter ones must be finished first.
    for (size_t length = 2; length <= n; length *= 2)
    {
        const std::complex<double> turn =
            std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
        for (size_t i = 0; i < n; i += length)
        {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < length / 2; ++k, w *= turn)
            {
                // Both values are read before either is overwritten, as the transform works in
                // place.
                const std::complex<double> a = x[i + k], b = x[i + k + length / 2] * w;
                x[i + k] = a + b;
                x[i + k + length / 2] = a - b;
            }
        }
    }
    // For real input the upper half mirrors the lower, so the bins below half the sample rate are
    // enough.
    std::vector<double> power(n / 2);
    for (size_t i = 0; i < power.size(); ++i)
    {
        power[i] = std::norm(x[i]);
    }
    return power;
}

// The shares are fractions of the total power from 0 to 1, with the constant offset left out.
struct Balance
{
    double centroid = 0.0; // Hz: where the weight of the spectrum lies
    double shareBelow600 = 0.0;
    double shareAbove12k = 0.0;
    double strongestHz = 0.0;
};

Balance BalanceOf(const engine::AudioClip& _clip)
{
    const std::vector<double> power = PowerSpectrum(_clip);
    // The spectrum holds half as many bins as there were frames, hence the factor 2. With 32768
    // frames at 48000 Hz a bin is about 1.46 Hz wide.
    const double binHz = static_cast<double>(_clip.frequency()) / static_cast<double>(2 * power.size());
    Balance b;
    double total = 0.0, strongest = 0.0;
    // Bin 0 is the constant offset, which is not heard but would pull the centroid down.
    for (size_t i = 1; i < power.size(); ++i)
    {
        const double hz = static_cast<double>(i) * binHz;
        total += power[i];
        b.centroid += hz * power[i];
        b.shareBelow600 += hz < 600.0 ? power[i] : 0.0;
        b.shareAbove12k += hz > 12000.0 ? power[i] : 0.0;
        if (power[i] > strongest)
        {
            strongest = power[i];
            b.strongestHz = hz;
        }
    }
    // For a silent clip this is 0 / 0, and the resulting NaN fails the comparisons made on it.
    b.centroid /= total;
    b.shareBelow600 /= total;
    b.shareAbove12k /= total;
    return b;
}

TEST(SoundRecipesTest, TheWasherHumsUnderAJetBrighterThanItsFans)
{
    const Balance hum = BalanceOf(*SoundRecipes::WasherHumLoop());
    const Balance fan = BalanceOf(*SoundRecipes::SprayLoop(false));
    const Balance jet = BalanceOf(*SoundRecipes::SprayLoop(true));

    // The pump: nearly all of it low, loudest at its pistons' beat (three a turn of 48 Hz).
    EXPECT_GT(hum.shareBelow600, 0.9);
    // The tolerance leaves room for the peak to fall between two bins.
    EXPECT_NEAR(hum.strongestHz, 144.0, 2.0);

    // The water: the straight jet's weight lies far above the fans'; no hiss up to the top.
    EXPECT_LT(fan.centroid, 2000.0);
    EXPECT_GT(jet.centroid, 2.5 * fan.centroid);
    EXPECT_LT(fan.shareAbove12k, 0.001);
    EXPECT_LT(jet.shareAbove12k, 0.02);
}

TEST(SoundRecipesTest, TheWasherMixFollowsTheJet)
{
    using jetwash::MixWasherLayers;
    for (const float pressure : {0.0f, 0.6f, 1.0f})
    {
        SCOPED_TRACE(pressure);
        const auto fans = MixWasherLayers({0.0f, pressure});
        const auto straight = MixWasherLayers({1.0f, pressure});
        EXPECT_GT(fans.fan, fans.jet);
        // With hypot the squares are added, as the powers of two unrelated noises add up. Gains of
        // 0.6 and 0.8 count as loud as 1 and 0.
        EXPECT_GT(straight.jet, straight.fan);
        // The colour changes, the loudness does not.
        EXPECT_NEAR(std::hypot(fans.fan, fans.jet), std::hypot(straight.fan, straight.jet), 1e-5f);
        EXPECT_EQ(fans.hum, straight.hum);
    }
    const auto soft = MixWasherLayers({0.0f, 0.0f});
    const auto hard = MixWasherLayers({0.0f, 1.0f});
    EXPECT_GT(hard.jet / hard.fan, soft.jet / soft.fan) << "more pressure, brighter";
    EXPECT_GT(hard.hum, soft.hum);
    EXPECT_GT(std::hypot(hard.fan, hard.jet), std::hypot(soft.fan, soft.jet));

    // NaN must act as 0 and a pressure of 7 as 1, so the result has to equal the edge case
    // exactly.
    const auto wild = MixWasherLayers({std::nanf(""), 7.0f});
    const auto edge = MixWasherLayers({0.0f, 1.0f});
    EXPECT_EQ(wild.fan, edge.fan);
    EXPECT_EQ(wild.jet, edge.jet);
}

// Everything at full volume, as in a level: the menu's music (it plays on) over the running
// washer at its loudest, for the whole length of the music. The sum must stay below the
// ceiling the engine's limiter holds, so that the limiter never has to step in for these two.
TEST(SoundRecipesTest, MusicAndTheRunningWasherTogetherStayBelowTheCeiling)
{
    const AudioClipPtr music = SoundRecipes::MusicLoop(8, 96.0f, 1);
    const AudioClipPtr hum = SoundRecipes::WasherHumLoop();
    const AudioClipPtr fan = SoundRecipes::SprayLoop(false);
    const AudioClipPtr jet = SoundRecipes::SprayLoop(true);
    constexpr int kRate = 48000;
    constexpr int kBlock = 4096;
    // The middle value matters as well as the ends, because both water layers sound together
    // there.
    for (const float narrow : {0.0f, 0.5f, 1.0f})
    {
        SCOPED_TRACE(narrow);
        const auto mix = jetwash::MixWasherLayers({narrow, 1.0f});
        // A new mixer for each setting, so that voices of the previous one do not add to the sum.
        engine::Mixer mixer; // no limiter: what the voices sum to
        mixer.Start(*music, 1.0f, true);
        mixer.Start(*hum, mix.hum, true);
        mixer.Start(*fan, mix.fan, true);
        mixer.Start(*jet, mix.jet, true);
        std::vector<float> block(kBlock * 2);
        float loudest = 0.0f;
        // Whole blocks are rendered, so the last may run past the music's end into its repeat. For
        // 20 s that is 960000 frames, or 235 blocks.
        for (int done = 0; done < static_cast<int>(music->length() * kRate); done += kBlock)
        {
            loudest = std::max(loudest, mixer.Render(block.data(), kBlock, 2, kRate));
        }
        // The upper bound alone would also pass for silence, hence the lower one after it.
        EXPECT_LT(loudest, engine::AudioEngine::kCeiling);
        EXPECT_GT(loudest, 0.5f) << "and still a full sound";
    }
}

} // namespace
