#pragma once

// A small seeded generator (PCG32): a given seed gives the same numbers on every platform and
// run. Cheap (a multiply and a few shifts per number), 8 bytes of state. Not for secrets.

#include <cstdint>

namespace engine
{

class Random
{
public:
    explicit Random(std::uint64_t _seed = 1) { Seed(_seed); }

    void Seed(std::uint64_t _seed)
    {
        state = 0;
        NextU32();
        state += 0x853c49e6748fea9bULL ^ _seed;
        NextU32();
    }

    std::uint32_t NextU32()
    {
        const std::uint64_t old = state;
        state = old * 6364136223846793005ULL + kIncrement;
        const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<std::uint32_t>(old >> 59u);
        return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
    }

    // Uniform in [0, 1).
    float NextFloat01() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

    // Uniform in [_min, _max).
    float Range(float _min, float _max) { return _min + (_max - _min) * NextFloat01(); }

    // Uniform in [_min, _max); _min when the range is empty. The tiny modulo bias is harmless
    // for the game's short ranges.
    std::uint32_t Range(std::uint32_t _min, std::uint32_t _max)
    {
        return _max > _min ? _min + NextU32() % (_max - _min) : _min;
    }

private:
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
    std::uint64_t state = 0;
};

} // namespace engine
