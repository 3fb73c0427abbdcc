#include "engine/animation/KeyTrack.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace
{

float AngleBetween(const Quaternion& _a, const Quaternion& _b)
{
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(_a, _b)))));
}

} // namespace

TEST(KeyTrack, PassesThroughEveryKeyInEveryMode)
{
    for (Interpolation mode : {Interpolation::Smooth, Interpolation::Linear, Interpolation::Step})
    {
        VectorTrack track;
        track.interpolation = mode;
        track.AddKey(2.0f, {0, 5, 0});
        track.AddKey(0.0f, {0, 0, 0}); // out of order on purpose
        track.AddKey(3.0f, {4, 5, 1});
        track.AddKey(7.0f, {-2, 0, 3});
        for (const auto& key : track.keys())
        {
            const Vector3 v = track.Sample(key.time);
            EXPECT_NEAR(glm::length(v - key.value), 0.0f, 1e-5f) << "t=" << key.time;
        }
        // Held outside the keyed range.
        EXPECT_EQ(track.Sample(-1.0f), Vector3(0, 0, 0));
        EXPECT_EQ(track.Sample(9.0f), Vector3(-2, 0, 3));
        EXPECT_EQ(track.Sample(NAN), Vector3(0, 0, 0));
    }
}

TEST(KeyTrack, ValuesBetweenKeys)
{
    FloatTrack track;
    track.AddKey(0.0f, 0.0f);
    track.AddKey(1.0f, 10.0f);
    // Two keys: the smooth curve is the straight line.
    EXPECT_NEAR(track.Sample(0.25f), 2.5f, 1e-5f);
    track.interpolation = Interpolation::Step;
    EXPECT_EQ(track.Sample(0.99f), 0.0f);

    // A key at an existing time replaces it.
    track.AddKey(1.0f, 4.0f);
    EXPECT_EQ(track.keyCount(), 2);
    EXPECT_EQ(track.Sample(1.0f), 4.0f);
}

TEST(KeyTrack, SmoothCurveHasNoKinkAtInnerKeys)
{
    // Uneven spacing and a sharp turn: the slope just before and just after the middle key
    // agree for the smooth curve, unlike the linear one.
    VectorTrack track;
    track.AddKey(0.0f, {0, 0, 0});
    track.AddKey(1.0f, {10, 0, 0});
    track.AddKey(4.0f, {10, 0, 30});
    const float e = 1e-3f;
    const Vector3 before = (track.Sample(1.0f) - track.Sample(1.0f - e)) / e;
    const Vector3 after = (track.Sample(1.0f + e) - track.Sample(1.0f)) / e;
    EXPECT_NEAR(glm::length(before - after), 0.0f, 0.05f);
    track.interpolation = Interpolation::Linear;
    const Vector3 linearBefore = (track.Sample(1.0f) - track.Sample(1.0f - e)) / e;
    const Vector3 linearAfter = (track.Sample(1.0f + e) - track.Sample(1.0f)) / e;
    EXPECT_GT(glm::length(linearBefore - linearAfter), 5.0f);
}

TEST(RotationTrack, InterpolatesTheShortWayAndHitsKeys)
{
    RotationTrack track;
    track.AddKeyEuler(0.0f, {0, 0, 0});
    track.AddKeyEuler(1.0f, {0, 90, 0});
    track.AddKey(2.0f, -Euler(0, 180, 0)); // same rotation, other sign: must not spin around
    track.AddKeyEuler(3.0f, {30, 180, 0});

    EXPECT_LT(AngleBetween(track.Sample(1.0f), Euler(0, 90, 0)), 0.01f);
    EXPECT_LT(AngleBetween(track.Sample(3.0f), Euler(30, 180, 0)), 0.01f);
    // Keys evenly spaced about one axis: an even turn.
    EXPECT_LT(AngleBetween(track.Sample(0.5f), Euler(0, 45, 0)), 0.01f);
    // Between 90 and 180 the yaw stays between them (no turn the long way round).
    for (float t = 1.0f; t <= 2.0f; t += 0.1f)
    {
        const Quaternion q = track.Sample(t);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-4f);
        const Vector3 forward = q * Vectors::forward;
        EXPECT_GE(forward.x, -1e-3f) << "t=" << t;
    }

    track.interpolation = Interpolation::Linear;
    EXPECT_LT(AngleBetween(track.Sample(0.5f), Euler(0, 45, 0)), 1e-3f);

    RotationTrack invalid;
    invalid.AddKey(0.0f, Quaternion(0, 0, 0, 0));
    EXPECT_TRUE(invalid.empty());
    EXPECT_EQ(invalid.Sample(0.0f), kIdentityRotation);
}
