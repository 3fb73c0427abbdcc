// The seeded generator: a seed's numbers never change (particle sprays and the services' replays
// are built on them), and the ranges stay inside their bounds.

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

TEST(RandomTest, ASeedAlwaysGivesTheSameNumbers)
{
    // PCG32 of these seeds, as the particle systems have drawn them.
    const struct
    {
        std::uint64_t seed;
        std::uint32_t first[3];
    } cases[] = {{1, {4261978024u, 1122586868u, 3596864910u}}, {42, {2295856151u, 571996047u, 2708586441u}}};
    for (const auto& c : cases)
    {
        engine::Random random(c.seed);
        for (std::uint32_t expected : c.first)
        {
            EXPECT_EQ(random.NextU32(), expected) << "seed " << c.seed;
        }
        random.Seed(c.seed);
        EXPECT_EQ(random.NextU32(), c.first[0]) << "seeding again starts over";
    }
}

TEST(RandomTest, RangesStayInsideTheirBounds)
{
    engine::Random random(7);
    for (int i = 0; i < 10000; ++i)
    {
        const float unit = random.NextFloat01();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LT(unit, 1.0f);
        const float f = random.Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LT(f, 3.0f);
        const std::uint32_t n = random.Range(1u, 4u);
        ASSERT_GE(n, 1u);
        ASSERT_LT(n, 4u);
    }
    EXPECT_EQ(random.Range(5u, 5u), 5u) << "an empty range gives its start";
    EXPECT_EQ(random.Range(5u, 2u), 5u);
}

} // namespace
