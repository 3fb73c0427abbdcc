#include "FrameCap.h"

#include <gtest/gtest.h>

namespace jetwash
{
namespace
{

// Frames that take (end - start) seconds: the rests keep the starts on a 1/50 s beat, a late
// frame restarts the beat from its end, and a rest of another kind starts it again too.
TEST(FrameCapTest, FramesStartOnASteadyBeatAndALateFrameRestartsIt)
{
    FrameCap cap(50.0);
    constexpr double kPeriod = 0.02;
    EXPECT_DOUBLE_EQ(cap.RestAfterFrame(0.005, false), 0.0) << "the first frame sets the beat";
    // Frame 1 starts at once (0.005); the next ones are due at 0.025, 0.045, ...
    EXPECT_NEAR(cap.RestAfterFrame(0.010, false), 0.015, 1e-12);
    EXPECT_NEAR(cap.RestAfterFrame(0.025 + 0.004, false), kPeriod - 0.004, 1e-12);
    // A frame due at 0.045 that ends at 0.080: no rest, and the beat restarts from 0.080.
    EXPECT_DOUBLE_EQ(cap.RestAfterFrame(0.080, false), 0.0);
    EXPECT_NEAR(cap.RestAfterFrame(0.081, false), kPeriod - 0.001, 1e-12);
    // A frame that ends just before its successor is due leaves nothing worth waiting for.
    EXPECT_DOUBLE_EQ(cap.RestAfterFrame(0.1198, false), 0.0);

    cap.Restart();
    EXPECT_DOUBLE_EQ(cap.RestAfterFrame(5.0, false), 0.0);
    EXPECT_NEAR(cap.RestAfterFrame(5.001, false), kPeriod - 0.001, 1e-12);
}

// A quiet menu's frames are due on the clock's own 1/20 s beat, whenever the one before ended
// (so every idle animation steps on the same frames); a display slower than that keeps its own
// rate, and input brings the full rate back at once.
TEST(FrameCapTest, QuietFramesFallOnTheClocksTwentyASecondBeat)
{
    FrameCap cap(60.0);
    struct Case
    {
        double end;
        double rest;
    };
    for (const Case c : {Case{1.0, 0.05}, Case{1.001, 0.049}, Case{1.03, 0.02}, Case{1.0499, 0.0},
                         Case{1.0501, 0.0499}, Case{7.26, 0.04}})
    {
        EXPECT_NEAR(cap.RestAfterFrame(c.end, true), c.rest, 1e-9) << c.end;
    }
    EXPECT_DOUBLE_EQ(cap.RestAfterFrame(7.3, false), 0.0) << "input: a new full-rate beat";
    EXPECT_NEAR(cap.RestAfterFrame(7.302, false), 1.0 / 60.0 - 0.002, 1e-12);

    FrameCap slow(15.0);
    EXPECT_DOUBLE_EQ(slow.RestAfterFrame(0.0, true), 0.0);
    EXPECT_NEAR(slow.RestAfterFrame(0.001, true), 1.0 / 15.0 - 0.001, 1e-12);
}

} // namespace
} // namespace jetwash
