#pragma once

// The one generator behind every random outcome of the stand-ins (fills, show failures), seeded
// from the configuration so that a run can be replayed. Main thread only.

#include "engine/core/Random.h"

#include <cstdint>

namespace engine::services
{

class ServiceRandom
{
public:
    explicit ServiceRandom(std::uint64_t _seed) : random(_seed) {}

    // Uniform in [0, 1), the same sequence on every platform.
    double Next() { return static_cast<double>(random.NextU32()) * 0x1.0p-32; }
    // True with probability _share; always draws, so the sequence does not depend on the shares.
    bool Chance(double _share) { return Next() < _share; }

private:
    Random random;
};

} // namespace engine::services
