/*
 * Paints the sandbox's textures on the CPU. A colour texture is a function from (u, v) to a
 * colour, which Paint calls at the centre of every texel. Variation comes from an integer hash
 * with fixed seeds, which Noise smooths and Fbm sums in octaves, so the same calls give the same
 * image on each run. The dirt mask skips Paint: FillDirt writes its bytes directly, and can be
 * called again on an existing mask to bring back the same pattern.
 */
#include "sandbox/SandboxTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace jetwash::sandbox
{

namespace
{
using engine::Color;
using engine::Texture;

float Hash(int _x, int _y, int _seed)
{
    // Unsigned arithmetic wraps by definition, so large or negative coordinates are well defined
    // here, where signed products could overflow.
    std::uint32_t h = static_cast<std::uint32_t>(_x) * 374761393u +
                      static_cast<std::uint32_t>(_y) * 668265263u +
                      static_cast<std::uint32_t>(_seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // 24 bits are kept because a float holds each such integer exactly; the result runs from 0 to
    // 1, both included.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0xffffff);
}

// Smooth value noise that tiles with the given period.
float Noise(float _x, float _y, int _period, int _seed)
{
    // floor, not a plain cast, so that negative input still gives a fraction in 0..1: -0.25 gives
    // cell -1 and fraction 0.75.
    const int x0 = static_cast<int>(std::floor(_x));
    const int y0 = static_cast<int>(std::floor(_y));
    const float fx = _x - x0;
    const float fy = _y - y0;
    auto at = [&](int _i, int _j)
    {
        // The second modulo brings negative indices into range: with period 8, -1 becomes 7 and 8
        // becomes 0, so opposite edges share lattice values. The period must be above zero.
        return Hash(((_i % _period) + _period) % _period, ((_j % _period) + _period) % _period, _seed);
    };
    // Smoothstep weights have zero slope at both ends, which hides the creases plain linear
    // blending would leave at cell borders.
    const float u = fx * fx * (3.0f - 2.0f * fx);
    const float v = fy * fy * (3.0f - 2.0f * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * u;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * u;
    return a + (b - a) * v;
}

// The weights 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, so the result never quite reaches 1.
float Fbm(float _u, float _v, int _period, int _seed)
{
    float sum = 0.0f;
    float amplitude = 0.5f;
    int period = _period;
    for (int octave = 0; octave < 4; ++octave)
    {
        // The period is both the frequency and the wrap, so u = 1 meets u = 0 in each octave. The
        // shifted seed keeps the octaves from repeating one pattern.
        sum += Noise(_u * period, _v * period, period, _seed + octave) * amplitude;
        amplitude *= 0.5f;
        period *= 2;
    }
    return sum;
}

Color Mix(const Color& _a, const Color& _b, float _t)
{
    return {_a.r + (_b.r - _a.r) * _t, _a.g + (_b.g - _a.g) * _t, _a.b + (_b.b - _a.b) * _t, 1.0f};
}

Color Scale(const Color& _c, float _s)
{
    return {_c.r * _s, _c.g * _s, _c.b * _s, 1.0f};
}

template <class Fn> std::shared_ptr<Texture> Paint(int _size, Fn&& _pixel, bool _mipmaps = true)
{
    auto texture = std::make_shared<Texture>(_size, _size);
    for (int y = 0; y < _size; ++y)
    {
        for (int x = 0; x < _size; ++x)
        {
            // The half-texel offset keeps u and v strictly between 0 and 1, so a painter that
            // truncates u * 4 gets an index from 0 to 3, never 4.
            texture->SetPixel(x, y, _pixel((x + 0.5f) / _size, (y + 0.5f) / _size));
        }
    }
    texture->useMipmaps = _mipmaps;
    return texture;
}
} // namespace

std::shared_ptr<Texture> MakePavingTexture()
{
    return Paint(512,
                 [](float _u, float _v)
                 {
                     // Four by four square stones with grout between them.
                     const float tiles = 4.0f;
                     const float fu = _u * tiles;
                     const float fv = _v * tiles;
                     const int tu = static_cast<int>(fu);
                     const int tv = static_cast<int>(fv);
                     // Distance to the nearer side of the stone, in stone widths: fu = 2.9 gives
                     // 0.1.
                     const float du = std::min(fu - tu, 1.0f - (fu - tu));
                     const float dv = std::min(fv - tv, 1.0f - (fv - tv));
                     const float edge = std::min(du, dv);
                     const float shade = 0.82f + 0.2f * Hash(tu, tv, 7);
                     const float grain = Fbm(_u, _v, 8, 3);
                     Color stone = Scale(Color{0.60f, 0.58f, 0.54f, 1.0f}, shade * (0.85f + 0.3f * grain));
                     const Color grout{0.38f, 0.36f, 0.33f, 1.0f};
                     // Pure grout up to 0.012 from the edge, pure stone from 0.032, a linear ramp
                     // between. A stone is 128 texels wide, so the ramp takes about 2.5 texels.
                     const float bevel = std::clamp((edge - 0.012f) / 0.02f, 0.0f, 1.0f);
                     return Mix(grout, stone, bevel);
                 });
}

std::shared_ptr<Texture> MakeGrassTexture()
{
    return Paint(256,
                 [](float _u, float _v)
                 {
                     const float n = Fbm(_u, _v, 4, 11);
                     // 64 cells over 256 texels make a grain of four texels; the period matches
                     // the scale, so it still tiles.
                     const float fine = Noise(_u * 64.0f, _v * 64.0f, 64, 12);
                     const Color dark{0.20f, 0.36f, 0.12f, 1.0f};
                     const Color light{0.42f, 0.58f, 0.22f, 1.0f};
                     return Scale(Mix(dark, light, n), 0.85f + 0.25f * fine);
                 });
}

std::shared_ptr<Texture> MakeBrickTexture()
{
    return Paint(
        512,
        [](float _u, float _v)
        {
            const float rows = 8.0f;
            const float columns = 4.0f;
            const float fv = _v * rows;
            const int row = static_cast<int>(fv);
            // Odd rows move by half a brick, which staggers the upright joints.
            const float fu = _u * columns + (row % 2 ? 0.5f : 0.0f);
            const int column = static_cast<int>(fu);
            const float du = std::min(fu - column, 1.0f - (fu - column)) / columns * 4.0f;
            const float dv = std::min(fv - row, 1.0f - (fv - row)) / rows * 8.0f;
            const float edge = std::min(du * 0.5f, dv);
            // In a shifted row the brick cut by the right edge is column 4; wrapping it to 0 gives
            // it the tone of its other half at the left edge.
            const float tone = Hash(column % 4, row, 21);
            Color brick = Mix(Color{0.55f, 0.23f, 0.16f, 1.0f}, Color{0.70f, 0.36f, 0.24f, 1.0f}, tone);
            brick = Scale(brick, 0.85f + 0.25f * Fbm(_u, _v, 8, 5));
            // 0 in the joint and 1 on the brick, so it is the weight of the brick colour.
            const float mortar = std::clamp((edge - 0.03f) / 0.03f, 0.0f, 1.0f);
            return Mix(Color{0.72f, 0.70f, 0.65f, 1.0f}, brick, mortar);
        });
}

std::shared_ptr<Texture> MakeCrateTexture()
{
    return Paint(512,
                 [](float _u, float _v)
                 {
                     // Each face: a painted frame around vertical boards.
                     const float cu = std::fmod(_u * 3.0f, 1.0f);
                     const float cv = std::fmod(_v * 2.0f, 1.0f);
                     const float frame = std::min({cu, 1.0f - cu, cv, 1.0f - cv});
                     const Color paint{0.93f, 0.62f, 0.16f, 1.0f};
                     const Color trim{0.16f, 0.42f, 0.62f, 1.0f};
                     if (frame < 0.1f)
                     {
                         // Six rivet cells along each side of a panel put the outermost centres
                         // 0.083 from the border, inside the 0.1 frame.
                         const float rivet =
                             std::hypot(std::fmod(cu * 6.0f, 1.0f) - 0.5f, std::fmod(cv * 6.0f, 1.0f) - 0.5f);
                         return Scale(trim, rivet < 0.12f ? 1.25f : 0.95f + 0.1f * Fbm(_u, _v, 16, 2));
                     }
                     const float board = std::fmod(cu * 5.0f, 1.0f);
                     // Five boards a panel; the paint drops to 0.7 at a seam and is back to full
                     // 0.06 of a board away.
                     const float groove = std::clamp(std::min(board, 1.0f - board) / 0.06f, 0.0f, 1.0f);
                     return Scale(paint, (0.7f + 0.3f * groove) * (0.92f + 0.12f * Fbm(_u, _v, 16, 9)));
                 });
}

std::shared_ptr<Texture> MakeBarkTexture()
{
    return Paint(128,
                 [](float _u, float _v)
                 {
                     // The first octave has 32 cells across u but only 4 along v, which stretches
                     // the noise into streaks along v.
                     const float n = Fbm(_u * 4.0f, _v * 0.5f, 8, 31);
                     return Scale(Color{0.36f, 0.25f, 0.16f, 1.0f}, 0.7f + 0.5f * n);
                 });
}

std::shared_ptr<Texture> MakeWetPatchTexture()
{
    auto texture = Paint(
        128,
        [](float _u, float _v)
        {
            const float r = std::hypot(_u - 0.5f, _v - 0.5f) * 2.0f;
            // The noise moves the radius by about -0.23 to +0.2, so the rim wanders instead of
            // forming a circle.
            const float ragged = r + 0.45f * (Fbm(_u, _v, 4, 57) - 0.5f);
            const float alpha = 1.0f - std::clamp((ragged - 0.45f) / 0.4f, 0.0f, 1.0f);
            // Squaring thins the outer part of the fade: halfway through, 0.5 becomes 0.25.
            return Color{1.0f, 1.0f, 1.0f, alpha * alpha};
        },
        false);
    // With clamping, filtering at the border doesn't blend in texels from the opposite edge.
    texture->SetWrapMode(engine::TextureWrapMode::Clamp);
    return texture;
}

// Writes one byte a texel, so the mask must be in a one-byte format such as the R8 that
// MakeDirtMask uses.
void FillDirt(Texture& _mask)
{
    const int w = _mask.width();
    const int h = _mask.height();
    std::uint8_t* pixels = _mask.data();
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const float n = Fbm(static_cast<float>(x) / w, static_cast<float>(y) / h, 8, 41);
            // Noise of 0 gives 90, and from 0.825 up the value is held at 255. The lower bound of
            // 1 keeps the rule that no texel starts at zero, which would count as clean.
            pixels[static_cast<size_t>(y) * _mask.rowStride() + x] =
                static_cast<std::uint8_t>(std::clamp(90.0f + 200.0f * n, 1.0f, 255.0f));
        }
    }
    // The bytes were written through the raw pointer, so the texture has to be told that they
    // changed.
    _mask.MarkAllDirty();
}

std::shared_ptr<Texture> MakeDirtMask(int _size)
{
    auto mask = std::make_shared<Texture>(_size, _size, engine::TextureFormat::R8);
    mask->SetWrapMode(engine::TextureWrapMode::Clamp);
    FillDirt(*mask);
    return mask;
}

} // namespace jetwash::sandbox
