#pragma once

// The random sequence of one particle system: PCG32, so that a given seed always gives the
// same spray. Cheap (a multiply and a few shifts per number), no state beyond 16 bytes.

#include <cstdint>

namespace engine
{

class ParticleRandom
{
public:
    explicit ParticleRandom(std::uint32_t _seed = 1) { Seed(_seed); }

    void Seed(std::uint32_t _seed)
    {
        state = 0;
        Next();
        state += 0x853c49e6748fea9bULL ^ _seed;
        Next();
    }

    std::uint32_t Next()
    {
        const std::uint64_t old = state;
        state = old * 6364136223846793005ULL + kIncrement;
        const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<std::uint32_t>(old >> 59u);
        return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
    }

    // Uniform in [0, 1).
    float Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

private:
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
    std::uint64_t state = 0;
};

} // namespace engine
