/*
 * Feeds one pacing object a run of frame times and picture numbers and checks the rest it grants:
 * none after a changed picture, recent input or with a level in play, otherwise the wait until the
 * next due work, capped at kLongestRest.
 */
#include "IdlePacing.h"

#include <gtest/gtest.h>

#include <limits>

using jetwash::IdlePacing;

namespace
{
constexpr double kNever = std::numeric_limits<double>::infinity();
}

TEST(IdlePacing, RestsOnlyOnARepeatedPictureWithNothingAskingAndInputQuiet)
{
    IdlePacing pacing;
    EXPECT_EQ(pacing.RestAfterFrame(10.0, 7, kNever, false), 0.0) << "the first frame is a change";
    EXPECT_EQ(pacing.RestAfterFrame(10.1, 7, kNever, false), IdlePacing::kLongestRest);
    EXPECT_EQ(pacing.RestAfterFrame(10.2, 8, kNever, false), 0.0) << "the picture moved";
    EXPECT_EQ(pacing.RestAfterFrame(10.3, 8, kNever, false), IdlePacing::kLongestRest);

    struct Case
    {
        const char* what;
        double due;
        bool keepRunning;
        double expected;
    };
    // The picture stays at 8 from the calls above, so due and keepRunning alone decide each row.
    const Case cases[] = {
        {"work due soon", 0.1, false, 0.1},
        {"work due now", 0.0, false, 0.0},
        {"a wait too short to bother", 0.001, false, 0.0},
        {"a level in play", kNever, true, 0.0},
        {"work far off", 30.0, false, IdlePacing::kLongestRest},
    };
    for (const Case& c : cases)
    {
        EXPECT_DOUBLE_EQ(pacing.RestAfterFrame(11.0, 8, c.due, c.keepRunning), c.expected) << c.what;
    }

    // 12.5 is half a second after this input; at 13.0 a full second has passed and resting
    // resumes.
    pacing.OnInput(12.0);
    EXPECT_EQ(pacing.RestAfterFrame(12.5, 8, kNever, false), 0.0) << "within a second of input";
    EXPECT_EQ(pacing.RestAfterFrame(13.0, 8, kNever, false), IdlePacing::kLongestRest);
}
