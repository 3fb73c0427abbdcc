#pragma once

// Seeded value noise for the texture recipes: integer hashing and float sums only, so the same
// seed gives the same bytes on every run. Cost: a few multiplications per sample and octave.

#include <cmath>
#include <cstdint>

namespace jetwash::noise
{

// 0..1 for a lattice point.
inline float Hash(int _x, int _y, int _seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(_x) * 374761393u +
                      static_cast<std::uint32_t>(_y) * 668265263u +
                      static_cast<std::uint32_t>(_seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0xffffff);
}

// Smooth value noise, 0..1, one lattice cell per unit; with periods above 0 it repeats every
// that many cells, so a texture painted with it tiles without a seam.
inline float Value(float _x, float _y, int _seed, int _periodX = 0, int _periodY = 0)
{
    const float fx0 = std::floor(_x);
    const float fy0 = std::floor(_y);
    const int x0 = static_cast<int>(fx0);
    const int y0 = static_cast<int>(fy0);
    const float fx = _x - fx0;
    const float fy = _y - fy0;
    const float u = fx * fx * (3.0f - 2.0f * fx);
    const float v = fy * fy * (3.0f - 2.0f * fy);
    const auto wrap = [](int _i, int _period)
    {
        return _period > 0 ? ((_i % _period) + _period) % _period : _i;
    };
    const auto at = [&](int _i, int _j)
    {
        return Hash(wrap(_i, _periodX), wrap(_j, _periodY), _seed);
    };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * u;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * u;
    return a + (b - a) * v;
}

// Four octaves, 0..1 (about 0.5 on average); periods as for Value, doubling with each octave.
inline float Fbm(float _x, float _y, int _seed, int _periodX = 0, int _periodY = 0)
{
    float sum = 0.0f;
    float amplitude = 0.5f;
    float frequency = 1.0f;
    for (int octave = 0; octave < 4; ++octave)
    {
        const int scale = 1 << octave;
        sum +=
            Value(_x * frequency, _y * frequency, _seed + octave * 101, _periodX * scale, _periodY * scale) *
            amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    return sum / 0.9375f;
}

inline float Smooth(float _edge0, float _edge1, float _x)
{
    const float t = std::fmin(std::fmax((_x - _edge0) / (_edge1 - _edge0), 0.0f), 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace jetwash::noise
