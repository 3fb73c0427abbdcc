// Uploading a 1024 x 1024 dirt mask to the GPU after one water strike has cleared a small oval:
// ours (one byte a pixel, only the rows the strike touched) beside the plain way, a float RGBA
// texture sent whole after every change. Both run on the same GL context (offscreen where
// there is no display) and wait for the upload to finish, so the times are the upload's.

#include "engine/platform/Window.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

#include "bench/support/RatioReport.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int kSize = 1024;
constexpr int kRadius = 12; // pixels: a brush stroke on a crate-sized mask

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

// Where the n-th strike lands: walks over the mask like a washer's sweep.
void StrikeCenter(int _n, int& _x, int& _y)
{
    _x = 40 + (_n * 37) % (kSize - 80);
    _y = 40 + (_n * 53) % (kSize - 80);
}

template <class SetClean> void ClearOval(int _cx, int _cy, SetClean _setClean)
{
    for (int dy = -kRadius; dy <= kRadius; ++dy)
    {
        for (int dx = -kRadius; dx <= kRadius; ++dx)
        {
            if (dx * dx + dy * dy <= kRadius * kRadius)
            {
                _setClean(_cx + dx, _cy + dy);
            }
        }
    }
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

// A fully dirty one-byte mask, already on the GPU.
std::unique_ptr<engine::Texture> UploadedDirtyMask()
{
    auto mask = std::make_unique<engine::Texture>(kSize, kSize, engine::TextureFormat::R8);
    mask->Fill(engine::Color{0.0f, 1.0f, 0.0f, 1.0f});
    mask->Apply();
    glFinish();
    return mask;
}

// Clears the n-th strike's oval in a one-byte mask; returns the strike's centre row.
int StrikeCompact(engine::Texture& _mask, int _n)
{
    int cx = 0;
    int cy = 0;
    StrikeCenter(_n, cx, cy);
    std::uint8_t* pixels = _mask.data();
    ClearOval(cx, cy, [&](int _x, int _y) { pixels[_y * kSize + _x] = 0; });
    return cy;
}

void BM_OursDirtyRowsCompact(benchmark::State& _state)
{
    if (SkippedWithoutContext(_state))
    {
        return;
    }
    const std::unique_ptr<engine::Texture> dirty = UploadedDirtyMask();
    engine::Texture& mask = *dirty;
    const auto before = mask.uploadStats();
    int n = 0;
    for (auto _ : _state)
    {
        const int cy = StrikeCompact(mask, n++);
        mask.MarkRowsDirty(cy - kRadius, cy + kRadius);
        mask.Apply();
        glFinish();
    }
    const auto after = mask.uploadStats();
    _state.counters["bytes"] =
        static_cast<double>(after.bytesUploaded - before.bytesUploaded) / _state.iterations();
    _state.counters["rows"] =
        static_cast<double>(after.rowsUploaded - before.rowsUploaded) / _state.iterations();
}
BENCHMARK(BM_OursDirtyRowsCompact)->Unit(benchmark::kMicrosecond);

// Compact storage alone: the whole one-byte mask after every strike.
void BM_CompactWhole(benchmark::State& _state)
{
    if (SkippedWithoutContext(_state))
    {
        return;
    }
    const std::unique_ptr<engine::Texture> dirty = UploadedDirtyMask();
    engine::Texture& mask = *dirty;
    int n = 0;
    for (auto _ : _state)
    {
        StrikeCompact(mask, n++);
        mask.MarkAllDirty();
        mask.Apply();
        glFinish();
    }
    _state.counters["bytes"] = static_cast<double>(kSize) * kSize;
}
BENCHMARK(BM_CompactWhole)->Unit(benchmark::kMicrosecond);

// The reference: float RGBA pixels on the CPU, the whole texture sent after every strike.
void BM_ReferenceFullFloatRgba(benchmark::State& _state)
{
    if (SkippedWithoutContext(_state))
    {
        return;
    }
    std::vector<float> pixels(static_cast<size_t>(kSize) * kSize * 4);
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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kSize, kSize, 0, GL_RGBA, GL_FLOAT, pixels.data());
    glFinish();
    int n = 0;
    for (auto _ : _state)
    {
        int cx = 0;
        int cy = 0;
        StrikeCenter(n++, cx, cy);
        ClearOval(cx, cy,
                  [&](int _x, int _y) { pixels[(static_cast<size_t>(_y) * kSize + _x) * 4 + 1] = 0.0f; });
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_RGBA, GL_FLOAT, pixels.data());
        glFinish();
    }
    glDeleteTextures(1, &texture);
    _state.counters["bytes"] = static_cast<double>(pixels.size() * sizeof(float));
}
BENCHMARK(BM_ReferenceFullFloatRgba)->Unit(benchmark::kMicrosecond);

// The reference's cost over ours, in time and in bytes sent.
void PrintRatios(const bench::RunTable& _table)
{
    const bench::RunFigures* reference = _table.Find("BM_ReferenceFullFloatRgba");
    const std::pair<const char*, const char*> ours[] = {{"BM_OursDirtyRowsCompact", "ours"},
                                                        {"BM_CompactWhole", "compact, whole"}};
    for (const auto& [name, label] : ours)
    {
        const bench::RunFigures* run = _table.Find(name);
        if (!reference || !run || run->realTime <= 0.0 || !run->counters.count("bytes") ||
            !reference->counters.count("bytes") || run->counters.at("bytes") <= 0.0)
        {
            continue;
        }
        std::printf("full float RGBA / %s: %.1fx the time, %.1fx the bytes\n", label,
                    reference->realTime / run->realTime,
                    reference->counters.at("bytes") / run->counters.at("bytes"));
    }
}
} // namespace

int main(int _argc, char** _argv)
{
    return bench::RunWithRatios(_argc, _argv, PrintRatios);
}
