/*
 * Mixes short hand-made clips and compares the samples with values worked out by hand or by a
 * plain reference calculation. Clip builds the input, Start turns it into a voice with an id,
 * Render mixes a block and moves the voices on, and ExpectSamples compares. Voices advance only
 * through Render, so time here is a number of frames and no clock is needed. Later tests cover
 * glides and fades, the limiter, the limited table of voices and refused input. The last test
 * checks the clips' own validation.
 */
#include "engine/audio/Mixer.h"
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include <vector>

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::Mixer;
using engine::VoiceId;

namespace
{

constexpr int kRate = 8000;

AudioClipPtr Clip(std::vector<float> _samples, int _channels = 1, int _rate = kRate)
{
    return AudioClip::Create("test", std::move(_samples), _channels, _rate);
}

// The buffer starts at 99, far outside the range of sound, so a sample the mixer fails to write
// shows up at once. Samples are interleaved: four frames of two channels take eight floats.
std::vector<float> Render(Mixer& _mixer, int _frames, int _channels = 1, int _rate = kRate)
{
    std::vector<float> out(static_cast<size_t>(_frames * _channels), 99.0f);
    _mixer.Render(out.data(), _frames, _channels, _rate);
    return out;
}

void ExpectSamples(const std::vector<float>& _actual, const std::vector<float>& _expected)
{
    // A fatal check, so that the loop below can not read past the end of the shorter vector. It
    // leaves this helper only; the calling test goes on.
    ASSERT_EQ(_actual.size(), _expected.size());
    for (size_t i = 0; i < _expected.size(); ++i)
    {
        EXPECT_NEAR(_actual[i], _expected[i], 1e-5f) << "sample " << i;
    }
}

// Each voice is multiplied by its own volume and by the master gain, the voices are summed, and
// the sum is held within -1 to 1. For "volume scales" the first sample is 0.25 * 0.5 + 0.5 * 0.2 =
// 0.225.
TEST(MixerTest, SumsVoicesAtTheirVolumesAndClamps)
{
    const AudioClipPtr quarter = Clip({0.25f, 0.25f, 0.25f});
    const AudioClipPtr half = Clip({0.5f, -0.5f, 0.5f});
    const AudioClipPtr loud = Clip({0.8f, -0.8f, 0.8f});

    struct Case
    {
        const char* what;
        std::vector<std::pair<AudioClipPtr, float>> voices;
        float master;
        // Its size is also the number of frames rendered, so a list longer than the clip checks
        // what follows the end.
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"two summed", {{quarter, 1.0f}, {half, 1.0f}}, 1.0f, {0.75f, -0.25f, 0.75f}},
        {"volume scales", {{quarter, 0.5f}, {half, 0.2f}}, 1.0f, {0.225f, 0.025f, 0.225f}},
        {"master scales all", {{quarter, 1.0f}, {half, 1.0f}}, 0.5f, {0.375f, -0.125f, 0.375f}},
        {"clamped both ways", {{loud, 1.0f}, {loud, 1.0f}}, 1.0f, {1.0f, -1.0f, 1.0f}},
        {"volume above 1 acts as 1", {{half, 7.0f}}, 1.0f, {0.5f, -0.5f, 0.5f}},
        {"ended voices add silence", {{quarter, 1.0f}}, 1.0f, {0.25f, 0.25f, 0.25f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new mixer for each case, so that no voice of the case before is still in the sum.
        Mixer mixer;
        mixer.SetMasterGain(c.master);
        for (const auto& [clip, volume] : c.voices)
        {
            ASSERT_TRUE(mixer.Start(*clip, volume, false).valid());
        }
        ExpectSamples(Render(mixer, static_cast<int>(c.expected.size())), c.expected);
    }
}

// A voice moves through its clip by clip rate / device rate frames for each device frame: 0.5 for
// the slow clip and 2 for the fast one. Between two clip frames the value is interpolated. The
// slow clip's last frame has no successor, so it is held, which is why 0.6 comes twice.
TEST(MixerTest, ResamplesLinearlyToTheDeviceRate)
{
    const AudioClipPtr ramp = Clip({0.0f, 0.2f, 0.4f, 0.6f}, 1, kRate / 2);
    Mixer slow;
    slow.Start(*ramp, 1.0f, false);
    // Half the device rate: every clip frame lasts two device frames, with the midpoints between.
    ExpectSamples(Render(slow, 8), {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.6f});
    EXPECT_EQ(slow.activeVoiceCount(), 0);

    const AudioClipPtr fast = Clip({0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 1, kRate * 2);
    Mixer skip;
    const VoiceId v = skip.Start(*fast, 1.0f, false);
    ExpectSamples(Render(skip, 2), {0.0f, 0.2f});
    // Two device frames have used up four clip frames. Time is measured in seconds of the clip,
    // hence the division by the clip's rate of 16000.
    EXPECT_NEAR(skip.Time(v), 4.0 / (kRate * 2), 1e-9);
    // Clip frame 4 gives 0.4; the next position, 6, is the end of the clip, so the rest is silence
    // and the voice is freed.
    ExpectSamples(Render(skip, 2), {0.4f, 0.0f});
    EXPECT_FALSE(skip.IsActive(v));
}

TEST(MixerTest, LoopingWrapsAndInterpolatesAcrossTheJoin)
{
    const AudioClipPtr clip = Clip({0.1f, 0.2f, 0.3f});
    Mixer mixer;
    const VoiceId v = mixer.Start(*clip, 1.0f, true);
    ExpectSamples(Render(mixer, 7), {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f});
    EXPECT_TRUE(mixer.IsActive(v));

    const AudioClipPtr halfRate = Clip({0.0f, 0.4f}, 1, kRate / 2);
    Mixer join;
    join.Start(*halfRate, 1.0f, true);
    // At position 1.5 the neighbours are the last frame, 0.4, and the first, 0.0, which gives 0.2.
    // Holding the last frame, as a clip that does not loop would, gives 0.4 and an audible jump at
    // the join.
    ExpectSamples(Render(join, 6), {0.0f, 0.2f, 0.4f, 0.2f, 0.0f, 0.2f}); // 0.4 back towards 0.0

    // Turning the loop off lets it end at the end of the current pass.
    mixer.SetLoop(v, false);
    ExpectSamples(Render(mixer, 3), {0.2f, 0.3f, 0.0f});
    EXPECT_FALSE(mixer.IsActive(v));
}

// Mono goes to both sides at full level, and stereo is averaged for a mono device: (0.2 + 0.6) / 2
// = 0.4. With more than two channels only the first two carry sound; the others must still be
// written as 0.
TEST(MixerTest, ChannelLayouts)
{
    // Three frames: the first two take the mixer's inner run, the last its end of clip.
    const AudioClipPtr mono = Clip({0.5f, 0.25f, 0.125f});
    const AudioClipPtr stereo = Clip({0.2f, 0.6f, 0.4f, 0.0f, 0.1f, 0.3f}, 2);
    struct Case
    {
        const char* what;
        AudioClipPtr clip;
        int channels;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"mono to both sides", mono, 2, {0.5f, 0.5f, 0.25f, 0.25f, 0.125f, 0.125f}},
        {"mono stays mono", mono, 1, {0.5f, 0.25f, 0.125f}},
        {"stereo keeps its sides", stereo, 2, {0.2f, 0.6f, 0.4f, 0.0f, 0.1f, 0.3f}},
        {"stereo averaged for mono", stereo, 1, {0.4f, 0.2f, 0.2f}},
        {"extra channels stay silent",
         stereo,
         4,
         {0.2f, 0.6f, 0.0f, 0.0f, 0.4f, 0.0f, 0.0f, 0.0f, 0.1f, 0.3f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Mixer mixer;
        mixer.Start(*c.clip, 1.0f, false);
        ExpectSamples(Render(mixer, 3, c.channels), c.expected);
    }
}

// Clips at the device's rate are summed as they stand, sample for sample what the linear
// interpolation gives with a weight of 0: checked against that formula written out, over loops,
// ends inside a block, every channel layout, odd block sizes and clamping. Within a sixteenth of
// a 16-bit step, far below hearing: a compiler may fuse a multiply and an add (arm64 does) and
// round the last bit differently from the formula here.
TEST(MixerTest, DeviceRateClipsGiveTheInterpolatedSamplesToWellUnderA16BitStep)
{
    // About 1.9e-6, tighter than the 1e-5 of ExpectSamples.
    constexpr float kInaudible = 1.0f / 32768.0f / 16.0f;
    struct Voice
    {
        std::vector<float> samples;
        int channels;
        float volume;
        bool loop;
    };
    // Repeatable noise: the unsigned arithmetic wraps by definition, so a seed gives the same
    // samples on every platform. The upper 24 bits fit a float exactly, and dividing by 2^23 and
    // taking away 1 maps them to -1 up to just below 1.
    auto noise = [](size_t _count, std::uint32_t _seed)
    {
        std::vector<float> samples(_count);
        for (float& s : samples)
        {
            _seed = _seed * 1664525u + 1013904223u;
            s = static_cast<float>(_seed >> 8) / 8388608.0f - 1.0f;
        }
        return samples;
    };
    const std::vector<Voice> voices = {
        {noise(37, 1), 1, 0.7f, true},       // loops several times a block
        {noise(2 * 500, 2), 2, 0.9f, false}, // ends inside the second block
        {noise(3000, 3), 1, 1.0f, true},     // loud: the sum clamps now and then
        {{0.25f}, 1, 0.5f, true},            // a single frame, looped
    };
    const float master = 0.8f;
    // 1405 frames in all. The first two blocks take 71, so the stereo clip of 500 frames runs out
    // 429 frames into the block of 1000.
    const int blocks[] = {7, 64, 1000, 1, 333};
    for (const int channels : {1, 2, 4})
    {
        SCOPED_TRACE("channels " + std::to_string(channels));
        // Start gets a reference to the clip, so the pointers are kept here. The vector is
        // declared before the mixer and therefore outlives it.
        std::vector<AudioClipPtr> clips;
        Mixer mixer;
        mixer.SetMasterGain(master);
        for (const Voice& v : voices)
        {
            clips.push_back(Clip(v.samples, v.channels));
            mixer.Start(*clips.back(), v.volume, v.loop);
        }
        // The reference calculation's own state. It has to carry over from block to block as the
        // mixer's does, or a wrong position at a block's edge would go unnoticed.
        std::vector<size_t> positions(voices.size(), 0);
        std::vector<bool> playing(voices.size(), true);
        for (const int frames : blocks)
        {
            std::vector<float> expected(static_cast<size_t>(frames * channels), 0.0f);
            for (size_t k = 0; k < voices.size(); ++k)
            {
                const Voice& v = voices[k];
                const size_t length = v.samples.size() / static_cast<size_t>(v.channels);
                const float gain = v.volume * master;
                for (int f = 0; f < frames && playing[k]; ++f)
                {
                    // Checked before the read, so an index never passes the end. The position
                    // moves by one, so it is exactly the length here and wraps to 0.
                    if (positions[k] >= length)
                    {
                        if (!v.loop)
                        {
                            playing[k] = false;
                            break;
                        }
                        positions[k] %= length;
                    }
                    const size_t i = positions[k];
                    // The following frame: the first one again at the end of a loop, or the same
                    // one at the end of a clip that does not loop. With the single-frame loop both
                    // indices are 0.
                    const size_t j = i + 1 < length ? i + 1 : (v.loop ? 0 : i);
                    const auto side = [&](int _c)
                    {
                        const float a =
                            v.samples[i * static_cast<size_t>(v.channels) + static_cast<size_t>(_c)];
                        const float b =
                            v.samples[j * static_cast<size_t>(v.channels) + static_cast<size_t>(_c)];
                        // At equal rates a position always falls on a clip frame, so the weight of
                        // the second sample is 0.
                        return a + (b - a) * 0.0f;
                    };
                    const float left = side(0);
                    const float right = v.channels > 1 ? side(1) : left;
                    float* frame = &expected[static_cast<size_t>(f * channels)];
                    if (channels == 1)
                    {
                        // For a mono clip left and right are equal, so the average is the sample
                        // itself.
                        frame[0] += 0.5f * (left + right) * gain;
                    }
                    else
                    {
                        frame[0] += left * gain;
                        frame[1] += right * gain;
                    }
                    ++positions[k];
                }
            }
            // Limited only after all voices are in. Doing it after each voice would depend on
            // their order: 0.9 + 0.9 - 0.9 is 0.9, but 0.1 if the first sum were cut to 1.
            for (float& sample : expected)
            {
                sample = std::clamp(sample, -1.0f, 1.0f);
            }
            const std::vector<float> actual = Render(mixer, frames, channels);
            ASSERT_EQ(actual.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i)
            {
                // Fatal, so one shifted voice reports its first bad sample and not thousands of
                // them.
                ASSERT_NEAR(actual[i], expected[i], kInaudible) << "block of " << frames << ", sample " << i;
            }
        }
        EXPECT_EQ(mixer.activeVoiceCount(), 3); // the one that ends has ended
    }
}

TEST(MixerTest, SilentAndPausedVoices)
{
    const AudioClipPtr clip = Clip({0.5f, 0.5f, 0.5f, 0.5f});

    // No listener: nothing is heard, but the voice goes on and ends on time.
    Mixer muted;
    muted.SetMasterGain(0.0f);
    const VoiceId m = muted.Start(*clip, 1.0f, false);
    ExpectSamples(Render(muted, 3), {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(muted.IsActive(m));
    // The fourth and last frame of the clip: the voice ends with the block that uses it up, not
    // with the one after.
    Render(muted, 1);
    EXPECT_FALSE(muted.IsActive(m));

    // Paused: nothing is heard and nothing advances.
    Mixer mixer;
    // The last argument starts the voice paused. Eight frames are twice the clip's length, so a
    // voice that advanced in spite of it would be gone.
    const VoiceId p = mixer.Start(*clip, 1.0f, false, true);
    ExpectSamples(Render(mixer, 8), std::vector<float>(8, 0.0f));
    EXPECT_TRUE(mixer.IsPaused(p));
    EXPECT_EQ(mixer.Time(p), 0.0);
    mixer.SetPaused(p, false);
    // A voice that starts paused has not sounded yet, so its first samples come at full level
    // without a glide.
    ExpectSamples(Render(mixer, 2), {0.5f, 0.5f});
}

// Largest jump between neighbouring samples: what a listener hears as a click.
float LargestStep(const std::vector<float>& _samples)
{
    float largest = 0.0f;
    for (size_t i = 1; i < _samples.size(); ++i)
    {
        largest = std::max(largest, std::fabs(_samples[i] - _samples[i - 1]));
    }
    return largest;
}

// A looped level of 1 makes the output the voice's gain itself.
TEST(MixerTest, FadesAndVolumeChangesGlideWithoutAStep)
{
    const AudioClipPtr level = Clip({1.0f}); // looped: a constant
    constexpr int kTenth = kRate / 10;
    // A glide moves at most this much between neighbouring samples (it steps every 16 frames).
    const float smooth = 16.0f / (Mixer::kGlideSeconds * kRate) * 1.01f;

    struct Case
    {
        const char* what;
        float fadeIn;
        std::function<void(Mixer&, VoiceId)> change; // after the first tenth of a second
        float before, after;                         // levels at the end of each tenth
        bool endsAfter;
    };
    // Levels follow from 800 frames for each tenth of a second. A fade-in of 0.2 s is half done
    // after the first, so 0.8 has reached 0.4; the release of 0.05 s then ends within the second.
    const Case cases[] = {
        {"fades in", 0.1f, [](Mixer&, VoiceId) {}, 0.8f, 0.8f, false},
        {"volume glides down", 0.0f, [](Mixer& _m, VoiceId _v) { _m.SetVolume(_v, 0.2f); }, 0.8f, 0.2f,
         false},
        {"released to its end", 0.0f, [](Mixer& _m, VoiceId _v) { _m.Release(_v, 0.05f); }, 0.8f, 0.0f, true},
        {"a fade cut short by a release", 0.2f, [](Mixer& _m, VoiceId _v) { _m.Release(_v, 0.05f); }, 0.4f,
         0.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Mixer mixer;
        const VoiceId v = mixer.Start(*level, 0.8f, true, false, c.fadeIn);
        std::vector<float> heard = Render(mixer, kTenth);
        EXPECT_NEAR(heard.back(), c.before, 0.02f);
        c.change(mixer, v);
        EXPECT_TRUE(mixer.IsActive(v)) << "still sounding while it glides";
        const std::vector<float> then = Render(mixer, kTenth);
        // Joined into one run, so that a jump exactly between the two blocks is measured too.
        heard.insert(heard.end(), then.begin(), then.end());
        // Much tighter than the check before the change: a glide has to arrive at its target, not
        // just come near it.
        EXPECT_NEAR(heard.back(), c.after, 1e-6f);
        EXPECT_EQ(mixer.IsActive(v), !c.endsAfter);
        const float fadeStep = c.fadeIn > 0.0f ? 16.0f * 0.8f / (c.fadeIn * kRate) * 1.01f : 0.0f;
        // The largest step allowed is that of the fastest movement possible: the glide, the
        // fade-in or the release. The release gives 0.8 / 400 * 16 = 0.032 before the margin.
        EXPECT_LE(LargestStep(heard), std::max({smooth, fadeStep, 0.8f / (0.05f * kRate) * 16.0f * 1.01f}));
        EXPECT_LT(heard.front(), c.fadeIn > 0.0f ? 0.1f : 0.81f);
    }

    // Before a voice has sounded there is nothing to glide from, nor to fade: at once.
    Mixer mixer;
    const VoiceId v = mixer.Start(*level, 1.0f, true);
    mixer.SetVolume(v, 0.25f);
    EXPECT_EQ(Render(mixer, 1).front(), 0.25f);
    // ... except that a fade-in keeps rising at its pace to the new level.
    Mixer fading;
    const VoiceId rising = fading.Start(*level, 0.8f, true, false, 0.1f);
    fading.SetVolume(rising, 0.5f);
    // The block is as long as the fade, 800 frames, so its last sample has to be exactly the new
    // level of 0.5 and not the 0.8 given at the start.
    const std::vector<float> rise = Render(fading, kTenth);
    EXPECT_LT(rise.front(), 0.05f);
    EXPECT_EQ(rise.back(), 0.5f);
    const VoiceId unheard = mixer.Start(*level, 1.0f, true);
    // It asks for a fall of one second, but the voice has never sounded, so it ends at once and
    // frees its slot.
    mixer.Release(unheard, 1.0f);
    EXPECT_FALSE(mixer.IsActive(unheard));
    const VoiceId paused = mixer.Start(*level, 1.0f, true);
    // Lets the voice be heard first. Otherwise it would end at once for not having sounded, and
    // the pause would prove nothing.
    Render(mixer, 4);
    mixer.SetPaused(paused, true);
    mixer.Release(paused, 1.0f); // would never render to its end
    EXPECT_FALSE(mixer.IsActive(paused));
}

// Without a limiter a sum of 1.6 would be cut off flat at 1. With one, the whole mix is turned
// down while it is too loud and comes back up afterwards.
TEST(MixerTest, TheLimiterKeepsTheSumBelowItsCeilingAndLetsGoAfter)
{
    std::vector<float> wave(kRate / 100); // a 100 Hz sine at 0.8
    for (size_t i = 0; i < wave.size(); ++i)
    {
        wave[i] =
            0.8f * std::sin(2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(wave.size()));
    }
    const AudioClipPtr loud = Clip(wave);
    // Exactly as long as the block below, so the fall of 0.8 at its end is not among the steps
    // measured there.
    const AudioClipPtr burst = Clip(std::vector<float>(kRate / 10, 0.8f)); // ends after 0.1 s
    Mixer mixer;
    mixer.SetLimiter(0.89f);
    mixer.Start(*loud, 1.0f, true);
    mixer.Start(*burst, 1.0f, false);
    std::vector<float> out(static_cast<size_t>(kRate / 10));
    EXPECT_LE(mixer.Render(out.data(), kRate / 10, 1, kRate), 0.89f);
    // Compared by magnitude, so a trough counts as much as a crest.
    const float loudest = *std::max_element(out.begin(), out.end(),
                                            [](float _a, float _b) { return std::fabs(_a) < std::fabs(_b); });
    EXPECT_LE(std::fabs(loudest), 0.89f + 1e-6f) << "the sum reached 1.6";
    // The lower bound catches a limiter that turns the sound down further than the ceiling asks
    // for.
    EXPECT_GT(std::fabs(loudest), 0.85f);
    EXPECT_LT(LargestStep(out), 0.2f) << "turned down, not squared off";

    // Once the burst is over the sine alone comes back to its own level.
    Render(mixer, kRate);
    // One whole period of the sine, 80 frames, so its crest is sure to be in it.
    const std::vector<float> after = Render(mixer, kRate / 100);
    EXPECT_NEAR(*std::max_element(after.begin(), after.end()), 0.8f, 0.02f);
}

// An id names a slot and the one voice that was started in it. Calls with an id whose voice is
// gone must do nothing, or a late Stop would silence whichever sound has taken the slot since.
TEST(MixerTest, VoiceTableAndStaleIds)
{
    const AudioClipPtr clip = Clip({0.1f});
    Mixer mixer;
    std::vector<VoiceId> ids;
    for (int i = 0; i < Mixer::kMaxVoices; ++i)
    {
        ids.push_back(mixer.Start(*clip, 1.0f, true));
        ASSERT_TRUE(ids.back().valid());
    }
    // With every slot taken, Start refuses with an invalid id and does not push out a playing
    // voice.
    EXPECT_FALSE(mixer.Start(*clip, 1.0f, true).valid());

    // A stopped voice's slot is reused; the old id no longer reaches it.
    mixer.Stop(ids[5]);
    const VoiceId fresh = mixer.Start(*clip, 1.0f, true);
    // The stopped slot is the only free one, so the new voice must land there. Without that, the
    // calls with the old id below would test nothing.
    ASSERT_EQ(fresh.slot, ids[5].slot);
    mixer.Stop(ids[5]);
    mixer.SetPaused(ids[5], true);
    EXPECT_TRUE(mixer.IsActive(fresh));
    EXPECT_FALSE(mixer.IsPaused(fresh));
    EXPECT_FALSE(mixer.IsActive(VoiceId{}));
    // A slot number one past the last has to be turned away before it is used as an index.
    EXPECT_FALSE(mixer.IsActive(VoiceId{Mixer::kMaxVoices, 1}));
}

TEST(MixerTest, BadBuffersAreRefused)
{
    const AudioClipPtr clip = Clip({0.5f});
    Mixer mixer;
    const VoiceId v = mixer.Start(*clip, 1.0f, false);
    EXPECT_EQ(mixer.Render(nullptr, 4, 2, kRate), 0.0f);
    std::vector<float> out(4, 1.0f);
    // A rate of 0 can not be mixed, but the buffer is still filled with silence, so what was in it
    // before is not heard. The returned peak is 0 as well.
    EXPECT_EQ(mixer.Render(out.data(), 2, 2, 0), 0.0f);
    EXPECT_EQ(out, std::vector<float>(4, 0.0f));
    // The clip is one frame long, so even a single frame of progress would have ended the voice.
    EXPECT_TRUE(mixer.IsActive(v)); // nothing was played
}

TEST(AudioClipTest, CreateChecksItsInput)
{
    struct Case
    {
        const char* what;
        std::vector<float> samples;
        int channels;
        int rate;
    };
    const Case bad[] = {
        {"no channels", {0.0f}, 0, kRate}, {"three channels", {0.0f, 0.0f, 0.0f}, 3, kRate},
        {"rate too low", {0.0f}, 1, 10},   {"rate too high", {0.0f}, 1, 10'000'000},
        {"no samples", {}, 1, kRate},      {"partial frame", {0.0f, 0.0f, 0.0f}, 2, kRate},
    };
    for (const Case& c : bad)
    {
        SCOPED_TRACE(c.what);
        std::string error;
        // A refused clip is a null pointer together with a message that names the clip, so the bad
        // one can be found in a log.
        EXPECT_EQ(AudioClip::Create("bad", c.samples, c.channels, c.rate, &error), nullptr);
        EXPECT_NE(error.find("\"bad\""), std::string::npos) << error;
    }

    // Odd sample values are repaired, not refused: NaN becomes 0, and 2 and -3 are held at 1 and
    // -1. Four floats in two channels are two frames, which last 2 / 4000 = 0.0005 s.
    const AudioClipPtr clip = AudioClip::Create("ok", {std::nanf(""), 2.0f, -3.0f, 0.5f}, 2, 4000);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 0.0005f);
    EXPECT_EQ(clip->Sample(0, 0), 0.0f);
    EXPECT_EQ(clip->Sample(0, 1), 1.0f);
    EXPECT_EQ(clip->Sample(1, 0), -1.0f);
    EXPECT_EQ(clip->Sample(1, 1), 0.5f);
    // Frame 2 is one past the end; reading there gives silence.
    EXPECT_EQ(clip->Sample(2, 0), 0.0f);
}

} // namespace
