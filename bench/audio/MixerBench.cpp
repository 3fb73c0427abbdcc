// One second of 48 kHz stereo mixed from 32 looping voices, in the 1024-frame blocks the sound
// device asks for. Two mixes: clips at the rates the game's sounds have (44.1 kHz mono effects,
// 22.05 kHz stereo music, so every voice is resampled) and clips already at the device's rate
// (summed without resampling). The reference for each is the same mix written literally: a
// double position per voice, the wrap tested and both neighbours interpolated every frame, as
// the mixer's contract reads. A plain copy of the output bytes is the floor.

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

#include "bench/support/RatioReport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace
{

// Measures how long the engine's Mixer takes to produce a second of sound and sets that against a
// hand-written loop over the same voices. Mix generates the clips and starts them in a Mixer,
// while LiteralMix takes the clip pointers out of a Mix and keeps its own play positions. Both are
// built before the timed loop, and their positions run on from one iteration to the next, so later
// iterations also cover the loop points. The timings meet in main, which looks them up by
// benchmark name and prints the ratios.
constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kVoices = 32;
constexpr int kBlock = 1024;
constexpr size_t kOutputFloats = static_cast<size_t>(kRate) * kChannels;

AudioClipPtr Noise(int _channels, int _rate, float _seconds, std::uint32_t _seed)
{
    // The frame count is truncated before it is multiplied by the channels, so the buffer holds
    // whole interleaved frames: 3 s at 22050 Hz in stereo is 66150 frames, or 132300 floats.
    std::vector<float> samples(static_cast<size_t>(_seconds * static_cast<float>(_rate)) *
                               static_cast<size_t>(_channels));
    std::uint32_t state = _seed;
    for (float& s : samples)
    {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits, 0 to 16777215, fit a float exactly; dividing by 2^23 and subtracting 1
        // gives samples from -1 up to just under 1.
        s = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
    return AudioClip::Create("noise", std::move(samples), _channels, _rate);
}

// 32 voices at 1/32 volume each, so the sum stays in range as a real mix would.
struct Mix
{
    // Declared before the mixer, so destroyed after it: the mixer is handed these clips by
    // reference.
    std::vector<AudioClipPtr> clips;
    Mixer mixer;
    std::vector<float> out = std::vector<float>(kOutputFloats);

    explicit Mix(bool _deviceRate)
    {
        for (int i = 0; i < kVoices; ++i)
        {
            // Every fourth voice is stereo, which makes 8 stereo and 24 mono. The clip lengths
            // differ too, so the two kinds wrap at different times.
            const bool music = i % 4 == 0;
            const int rate = _deviceRate ? kRate : (music ? 22050 : 44100);
            // The seed depends only on the index, so every Mix built with the same flag holds
            // identical samples and the two sides mix the same sound.
            clips.push_back(
                Noise(music ? 2 : 1, rate, music ? 3.0f : 1.3f, static_cast<std::uint32_t>(i + 1)));
            mixer.Start(*clips.back(), 1.0f / kVoices, true);
        }
    }

    void RenderSecond()
    {
        for (int done = 0; done < kRate; done += kBlock)
        {
            // 48000 is not a multiple of 1024: after 46 full blocks (47104 frames) the last one
            // has 896, and a full block there would write past the end of out.
            const int frames = std::min(kBlock, kRate - done);
            mixer.Render(out.data() + static_cast<size_t>(done) * kChannels, frames, kChannels, kRate);
        }
        // Makes the output count as read, so the compiler cannot drop the mixing as unused work.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
};

void SetBytes(benchmark::State& _state)
{
    // One iteration yields 96000 floats, or 384000 bytes. The memcpy benchmark reports the same
    // amount, so the throughputs compare directly.
    _state.SetBytesProcessed(static_cast<std::int64_t>(_state.iterations()) *
                             static_cast<std::int64_t>(kOutputFloats * sizeof(float)));
}

void BM_Mix32VoicesResampled(benchmark::State& _state)
{
    Mix mix(false);
    for (auto _ : _state)
    {
        mix.RenderSecond();
    }
    // Read after the loop, so it shows the voices still playing at the end; they all loop, so a
    // count under 32 would mean that less was mixed than the name says.
    _state.counters["voices"] = mix.mixer.activeVoiceCount();
    SetBytes(_state);
}
BENCHMARK(BM_Mix32VoicesResampled)->Unit(benchmark::kMicrosecond);

void BM_Mix32VoicesDeviceRate(benchmark::State& _state)
{
    Mix mix(true);
    for (auto _ : _state)
    {
        mix.RenderSecond();
    }
    _state.counters["voices"] = mix.mixer.activeVoiceCount();
    SetBytes(_state);
}
BENCHMARK(BM_Mix32VoicesDeviceRate)->Unit(benchmark::kMicrosecond);

// The reference: the same voices mixed frame by frame as the contract reads.
struct LiteralMix
{
    struct Voice
    {
        AudioClipPtr clip;
        double position = 0.0;
    };
    std::vector<Voice> voices;
    std::vector<float> out = std::vector<float>(kOutputFloats);

    explicit LiteralMix(const Mix& _same)
    {
        for (const AudioClipPtr& clip : _same.clips)
        {
            voices.push_back({clip, 0.0});
        }
    }

    void RenderSecond()
    {
        for (int done = 0; done < kRate; done += kBlock)
        {
            const int frames = std::min(kBlock, kRate - done);
            float* block = out.data() + static_cast<size_t>(done) * kChannels;
            // Voices are added into the block, so it must start at zero or the previous
            // iteration's second would be summed in.
            std::fill(block, block + static_cast<size_t>(frames) * kChannels, 0.0f);
            for (Voice& v : voices)
            {
                const AudioClip& clip = *v.clip;
                const int length = clip.samples();
                const int channels = clip.channels();
                // Source frames per output frame: 44100 / 48000 = 0.91875, 22050 / 48000 =
                // 0.459375, and exactly 1 at the device's rate.
                const double step = static_cast<double>(clip.frequency()) / kRate;
                const float gain = 1.0f / kVoices;
                for (int f = 0; f < frames; ++f)
                {
                    if (v.position >= length)
                    {
                        // Keeps the fraction past the end, so looping does not drift: with a
                        // length of 1000, position 1000.4 becomes 0.4.
                        v.position = std::fmod(v.position, static_cast<double>(length));
                    }
                    const int i = static_cast<int>(v.position);
                    // The last frame blends towards frame 0, which keeps the loop seamless and the
                    // read inside the clip.
                    const int j = i + 1 < length ? i + 1 : 0;
                    const float t = static_cast<float>(v.position - i);
                    const float* a = clip.data() + static_cast<size_t>(i) * static_cast<size_t>(channels);
                    const float* b = clip.data() + static_cast<size_t>(j) * static_cast<size_t>(channels);
                    const float left = a[0] + (b[0] - a[0]) * t;
                    // A mono clip has no a[1] of its own frame, so its one channel feeds both
                    // sides.
                    const float right = channels > 1 ? a[1] + (b[1] - a[1]) * t : left;
                    block[f * kChannels] += left * gain;
                    block[f * kChannels + 1] += right * gain;
                    v.position += step;
                }
            }
            // Clamped only once all voices are in; clamping partial sums could change the result.
            for (int k = 0; k < frames * kChannels; ++k)
            {
                block[k] = std::clamp(block[k], -1.0f, 1.0f);
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
};

void BM_ReferenceLiteralResampled(benchmark::State& _state)
{
    // Only supplies the clips; its mixer never renders.
    const Mix same(false);
    LiteralMix mix(same);
    for (auto _ : _state)
    {
        mix.RenderSecond();
    }
    SetBytes(_state);
}
BENCHMARK(BM_ReferenceLiteralResampled)->Unit(benchmark::kMicrosecond);

void BM_ReferenceLiteralDeviceRate(benchmark::State& _state)
{
    // With a step of 1 the position stays whole and t is 0, yet the reference still reads and
    // blends both neighbours.
    const Mix same(true);
    LiteralMix mix(same);
    for (auto _ : _state)
    {
        mix.RenderSecond();
    }
    SetBytes(_state);
}
BENCHMARK(BM_ReferenceLiteralDeviceRate)->Unit(benchmark::kMicrosecond);

// The floor: copying one second of finished output, the least any mixer must do.
void BM_MemcpySecond(benchmark::State& _state)
{
    std::vector<float> source(kOutputFloats, 0.25f);
    std::vector<float> out(kOutputFloats);
    for (auto _ : _state)
    {
        std::memcpy(out.data(), source.data(), kOutputFloats * sizeof(float));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetBytes(_state);
}
BENCHMARK(BM_MemcpySecond)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int _argc, char** _argv)
{
    return bench::RunWithRatios(
        _argc, _argv,
        [](const bench::RunTable& _table)
        {
            // These strings must match the benchmark function names, since the table is searched
            // by them.
            const std::pair<const char*, const char*> pairs[] = {
                {"BM_Mix32VoicesResampled", "BM_ReferenceLiteralResampled"},
                {"BM_Mix32VoicesDeviceRate", "BM_ReferenceLiteralDeviceRate"},
            };
            for (const auto& [ours, reference] : pairs)
            {
                const double ratio = _table.TimeRatio(ours, reference);
                const double floor = _table.TimeRatio(ours, "BM_MemcpySecond");
                // Skips pairs without a usable ratio, before the result of Find is dereferenced.
                if (ratio > 0.0)
                {
                    // realTime is in the unit the benchmarks were registered with, microseconds,
                    // so 2500 prints as 2.50 ms; another Unit needs another divisor.
                    std::printf("%s / literal mix: %.2f (one second of sound in %.2f ms; %.0fx a "
                                "memcpy of the output)\n",
                                ours, ratio, _table.Find(ours)->realTime / 1000.0, floor);
                }
            }
        });
}
