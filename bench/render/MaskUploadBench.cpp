// Uploading a dirt mask to the GPU once per collision callback, after the callback's 24 water
// strikes have cleared their ovals, at the game's two mask sizes (a 1024 x 1024 prop mask with a
// 100 x 120 brush, a 256 x 256 mask with a 2 x 1 brush). Three ways, each changing one thing:
//   reference   float RGBA pixels on the CPU, the whole texture sent (the literal way);
//   middle      float RGBA pixels, only the band of rows the strikes touched sent;
//   ours        one byte a pixel (engine::Texture R8), only the touched rows sent;
// and, for scale, the one-byte mask sent whole. All run on the same GL context (offscreen where
// there is no display) and wait for the upload to finish, so the times are the upload's.
// Strikes come in clusters round an aim point that sweeps the mask, as a spray's do.

#include "engine/platform/Window.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/render/Texture.h"

#include "bench/support/RatioReport.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

struct MaskCase
{
    int size;        // pixels a side
    int brushWidth;  // pixels
    int brushHeight; // pixels
};

constexpr MaskCase kCases[] = {{1024, 100, 120}, {256, 2, 1}};
constexpr int kStrikesPerCallback = 24;
constexpr int kCallbacks = 256; // strike patterns, replayed in order

struct Gl
{
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::RenderBackend> backend;
    std::string error;

    Gl()
    {
        engine::WindowOptions options;
        options.width = 64;
        options.height = 64;
        options.hidden = true;
        options.vsync = false;
        window = engine::Window::Create(options, &error);
        if (window)
        {
            backend = engine::CreateGlRenderBackend(&error);
        }
    }
    bool ok() const { return backend != nullptr; }
};

Gl& Context()
{
    static Gl gl;
    return gl;
}

bool SkippedWithoutContext(benchmark::State& _state)
{
    if (Context().ok())
    {
        return false;
    }
    _state.SkipWithError(("no GL context: " + Context().error).c_str());
    return true;
}

// One callback's strikes: brush rectangles (left, bottom corner) clustered round an aim point.
struct Callback
{
    std::vector<std::pair<int, int>> corners;
    int firstRow = 0;
    int lastRow = 0;
};

std::vector<Callback> MakeCallbacks(const MaskCase& _case)
{
    std::vector<Callback> callbacks(kCallbacks);
    const int spread = std::max(_case.size / 16, 2);
    const int marginX = _case.brushWidth + spread;
    const int marginY = _case.brushHeight + spread;
    std::uint32_t random = 12345;
    auto next = [&](int _range)
    {
        random = random * 1664525u + 1013904223u;
        return static_cast<int>((random >> 8) % static_cast<std::uint32_t>(_range));
    };
    for (int n = 0; n < kCallbacks; ++n)
    {
        Callback& callback = callbacks[static_cast<size_t>(n)];
        const int aimX = marginX + (n * 37) % (_case.size - 2 * marginX);
        const int aimY = marginY + (n * 53) % (_case.size - 2 * marginY);
        callback.firstRow = _case.size;
        callback.lastRow = -1;
        for (int k = 0; k < kStrikesPerCallback; ++k)
        {
            const int left = aimX + next(2 * spread + 1) - spread - _case.brushWidth / 2;
            const int bottom = aimY + next(2 * spread + 1) - spread - _case.brushHeight / 2;
            callback.corners.emplace_back(left, bottom);
            callback.firstRow = std::min(callback.firstRow, bottom);
            callback.lastRow = std::max(callback.lastRow, bottom + _case.brushHeight - 1);
        }
    }
    return callbacks;
}

// The oval brush as one span of columns per row of its box, worked out once per mask size: every
// way clears the same pixels the same way, so the times differ by storage and upload only.
struct Span
{
    int from; // first column, from the box's left
    int count;
};

std::vector<Span> BrushSpans(const MaskCase& _case)
{
    std::vector<Span> spans;
    for (int y = 0; y < _case.brushHeight; ++y)
    {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(_case.brushHeight) - 0.5f;
        Span span{0, 0};
        for (int x = 0; x < _case.brushWidth; ++x)
        {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(_case.brushWidth) - 0.5f;
            if (u * u + v * v <= 0.25f)
            {
                span.from = span.count == 0 ? x : span.from;
                ++span.count;
            }
        }
        spans.push_back(span);
    }
    return spans;
}

struct Figures
{
    double bytes = 0.0;
    double rows = 0.0;
};

void Report(benchmark::State& _state, const Figures& _sum)
{
    _state.counters["bytes"] = _sum.bytes / static_cast<double>(_state.iterations());
    _state.counters["rows"] = _sum.rows / static_cast<double>(_state.iterations());
}

// A fully dirty one-byte mask, already on the GPU.
std::unique_ptr<engine::Texture> UploadedDirtyMask(int _size)
{
    auto mask = std::make_unique<engine::Texture>(_size, _size, engine::TextureFormat::R8);
    mask->Fill(engine::Color{0.0f, 1.0f, 0.0f, 1.0f});
    mask->Apply();
    glFinish();
    return mask;
}

void StrikeCompact(const MaskCase& _case, const std::vector<Span>& _brush, engine::Texture& _mask,
                   const Callback& _callback)
{
    std::uint8_t* pixels = _mask.data();
    for (const auto& [left, bottom] : _callback.corners)
    {
        for (int y = 0; y < _case.brushHeight; ++y)
        {
            const Span& span = _brush[static_cast<size_t>(y)];
            std::fill_n(pixels + static_cast<size_t>(bottom + y) * static_cast<size_t>(_case.size) + left +
                            span.from,
                        span.count, 0);
        }
        _mask.MarkRowsDirty(bottom, bottom + _case.brushHeight - 1);
    }
}

void RunCompact(benchmark::State& _state, bool _wholeTexture)
{
    if (SkippedWithoutContext(_state))
    {
        return;
    }
    const MaskCase& mask = kCases[_state.range(0)];
    const std::vector<Callback> callbacks = MakeCallbacks(mask);
    const std::vector<Span> brush = BrushSpans(mask);
    const std::unique_ptr<engine::Texture> texture = UploadedDirtyMask(mask.size);
    const auto before = texture->uploadStats();
    size_t n = 0;
    for (auto _ : _state)
    {
        StrikeCompact(mask, brush, *texture, callbacks[n++ % callbacks.size()]);
        if (_wholeTexture)
        {
            texture->MarkAllDirty();
        }
        texture->Apply();
        glFinish();
    }
    const auto after = texture->uploadStats();
    Report(_state, {static_cast<double>(after.bytesUploaded - before.bytesUploaded),
                    static_cast<double>(after.rowsUploaded - before.rowsUploaded)});
}

void BM_OursCompactChangedRows(benchmark::State& _state)
{
    RunCompact(_state, false);
}
BENCHMARK(BM_OursCompactChangedRows)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Compact storage alone: the whole one-byte mask after every callback.
void BM_CompactWhole(benchmark::State& _state)
{
    RunCompact(_state, true);
}
BENCHMARK(BM_CompactWhole)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void RunFloatRgba(benchmark::State& _state, bool _wholeTexture)
{
    if (SkippedWithoutContext(_state))
    {
        return;
    }
    const MaskCase& mask = kCases[_state.range(0)];
    const int size = mask.size;
    const std::vector<Callback> callbacks = MakeCallbacks(mask);
    const std::vector<Span> brush = BrushSpans(mask);
    std::vector<float> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        pixels[i] = 0.0f;
        pixels[i + 1] = 1.0f;
        pixels[i + 2] = 0.0f;
        pixels[i + 3] = 1.0f;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, size, size, 0, GL_RGBA, GL_FLOAT, pixels.data());
    glFinish();
    const size_t rowFloats = static_cast<size_t>(size) * 4;
    Figures sum;
    size_t n = 0;
    for (auto _ : _state)
    {
        const Callback& callback = callbacks[n++ % callbacks.size()];
        for (const auto& [left, bottom] : callback.corners)
        {
            for (int y = 0; y < mask.brushHeight; ++y)
            {
                const Span& span = brush[static_cast<size_t>(y)];
                float* row = pixels.data() + static_cast<size_t>(bottom + y) * rowFloats;
                for (int x = left + span.from; x < left + span.from + span.count; ++x)
                {
                    row[static_cast<size_t>(x) * 4 + 1] = 0.0f;
                }
            }
        }
        const int first = _wholeTexture ? 0 : callback.firstRow;
        const int rows = _wholeTexture ? size : callback.lastRow - callback.firstRow + 1;
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, size, rows, GL_RGBA, GL_FLOAT,
                        pixels.data() + static_cast<size_t>(first) * rowFloats);
        glFinish();
        sum.rows += rows;
        sum.bytes += static_cast<double>(rows) * static_cast<double>(rowFloats * sizeof(float));
    }
    glDeleteTextures(1, &texture);
    Report(_state, sum);
}

// The middle case: float RGBA pixels as the reference keeps them, only the touched rows sent.
void BM_FloatRgbaChangedRows(benchmark::State& _state)
{
    RunFloatRgba(_state, false);
}
BENCHMARK(BM_FloatRgbaChangedRows)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The reference: float RGBA pixels on the CPU, the whole texture sent after every callback.
void BM_ReferenceFullFloatRgba(benchmark::State& _state)
{
    RunFloatRgba(_state, true);
}
BENCHMARK(BM_ReferenceFullFloatRgba)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Each way's time and bytes over ours, per mask size.
void PrintRatios(const bench::RunTable& _table)
{
    for (size_t c = 0; c < std::size(kCases); ++c)
    {
        std::string arg = "/";
        arg += std::to_string(c);
        const bench::RunFigures* ours = _table.Find(std::string("BM_OursCompactChangedRows").append(arg));
        if (!ours || ours->realTime <= 0.0 || ours->counters.count("bytes") == 0 ||
            ours->counters.at("bytes") <= 0.0)
        {
            continue;
        }
        std::printf("%d x %d mask, %d x %d brush, %d strikes an upload (ours %.1f us, %.0f bytes):\n",
                    kCases[c].size, kCases[c].size, kCases[c].brushWidth, kCases[c].brushHeight,
                    kStrikesPerCallback, ours->realTime, ours->counters.at("bytes"));
        const std::pair<const char*, const char*> others[] = {
            {"BM_ReferenceFullFloatRgba", "float RGBA, whole (reference)"},
            {"BM_FloatRgbaChangedRows", "float RGBA, changed rows"},
            {"BM_CompactWhole", "compact, whole"}};
        for (const auto& [name, label] : others)
        {
            const std::string other = std::string(name).append(arg);
            const bench::RunFigures* run = _table.Find(other);
            if (!run || run->counters.count("bytes") == 0)
            {
                continue;
            }
            std::printf("  ours / %-30s %.4f the time, %.4f the bytes\n", label,
                        _table.TimeRatio(std::string("BM_OursCompactChangedRows").append(arg), other),
                        ours->counters.at("bytes") / run->counters.at("bytes"));
        }
    }
}
} // namespace

int main(int _argc, char** _argv)
{
    return bench::RunWithRatios(_argc, _argv, PrintRatios);
}
