/*
 * Checks the generated game sounds by their samples, with no audio device. One table, kRecipes,
 * drives the first two tests: each row makes a clip and states the channels, length and looping
 * expected of it. The first test checks level and repeatability, the second the seam of the
 * looping rows, and the last passes extreme arguments straight to the recipes.
 */
#include "game/audio/SoundRecipes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using engine::AudioClipPtr;
using jetwash::SoundRecipes;

namespace
{

// To cover another sound, add a row to kRecipes; set loops only if the clip must repeat without a
// seam, as that alone selects it for the join test.
struct Recipe
{
    std::string name;
    std::function<AudioClipPtr()> make;
    int channels;
    float minSeconds, maxSeconds;
    bool loops;
};

const Recipe kRecipes[] = {
    {"click", [] { return SoundRecipes::Click(); }, 1, 0.01f, 0.1f, false},
    {"spray", [] { return SoundRecipes::SprayNoiseLoop(1.0f); }, 1, 0.99f, 1.01f, true},
    {"chime", [] { return SoundRecipes::Chime(); }, 1, 0.5f, 3.0f, false},
    {"gun start", [] { return SoundRecipes::Whoosh(true); }, 1, 0.1f, 1.0f, false},
    {"gun stop", [] { return SoundRecipes::Whoosh(false); }, 1, 0.1f, 1.0f, false},
    {"footstep", [] { return SoundRecipes::Footstep(3); }, 1, 0.05f, 0.5f, false},
    {"music", [] { return SoundRecipes::MusicLoop(4, 120.0f); }, 2, 7.99f, 8.01f, true},
};

// Largest jump between neighbouring samples of one channel, end-to-start join excluded.
float LargestStep(const engine::AudioClip& _clip, int _channel)
{
    float largest = 0.0f;
    // Starts at 1 because each sample is compared with the one before; a clip of one sample gives
    // 0.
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
        const int count = clip->samples() * clip->channels();
        for (int i = 0; i < count; ++i)
        {
            peak = std::max(peak, std::fabs(clip->data()[i]));
            power += clip->data()[i] * clip->data()[i];
        }
        EXPECT_GT(peak, 0.3f);  // clearly heard
        EXPECT_LE(peak, 0.75f); // with room for other sounds before the mix clips
        // The root mean square rejects a clip that is silent but for a spike: one sample of 0.5
        // among 4410 zeros gives about 0.0075 and fails.
        EXPECT_GT(std::sqrt(power / count), 0.01);

        const AudioClipPtr again = r.make();
        // Must be an assert: std::equal below reads count samples from the second clip without
        // checking its length.
        ASSERT_EQ(again->samples(), clip->samples());
        EXPECT_TRUE(std::equal(clip->data(), clip->data() + count, again->data()));
    }
}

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
            // When a loop repeats, its last sample is followed by its first. That jump passes if
            // the clip itself already holds one as large, so noise may join more roughly than
            // music.
            const float join = std::fabs(clip->Sample(0, c) - clip->Sample(clip->samples() - 1, c));
            EXPECT_LE(join, LargestStep(*clip, c));
        }
    }
}

// Covers a negative length, a zero count, a NaN and huge values. The recipes must still return a
// clip, and in the last case one that holds samples.
TEST(SoundRecipesTest, OutOfRangeArgumentsStillMakeAClip)
{
    EXPECT_NE(SoundRecipes::SprayNoiseLoop(-5.0f), nullptr);
    EXPECT_NE(SoundRecipes::MusicLoop(0, std::nanf("")), nullptr);
    EXPECT_NE(SoundRecipes::MusicLoop(1000, 1e9f), nullptr);
    EXPECT_NE(SoundRecipes::Footstep(1)->samples(), 0);
}

} // namespace
