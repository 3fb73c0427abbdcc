/*
 * Checks how notices and problems are queued, logged and shown for a limited time. Notices is
 * static state, so the fixture empties it before and after each test. The first test follows one
 * report into both the log capture and the queue; the second drives a NoticeView with times passed
 * in by hand, so no real waiting takes place.
 */
#include "Harness.h"

#include "engine/core/Log.h"
#include "engine/core/Notices.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{

class NoticesTest : public ::testing::Test
{
protected:
    NoticesTest() { Notices::Clear(); }
    ~NoticesTest() override
    {
        Notices::Clear();
        Debug::SetLogEnabled(true);
    }
    testing_support::LogCapture log;
};

TEST_F(NoticesTest, AProblemReachesStderrOnceWhateverTheLogSwitchAndShowsEveryTime)
{
    // With the switch off, a problem is still emitted at Error level, while the plain debug line
    // is captured but marked as not emitted.
    Debug::SetLogEnabled(false);
    Notices::ReportProblem("cannot save: disk full");
    Notices::ReportProblem("cannot save: disk full");
    Notices::Inform("picture saved");
    Debug::Log("quiet");

    const std::vector<LogLine> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "cannot save: disk full");
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_TRUE(lines[0].emitted);
    EXPECT_FALSE(lines[1].emitted) << "the debug log itself stays off";

    const std::vector<Notice> queued = Notices::Since(0);
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[1].kind, NoticeKind::Problem);
    EXPECT_EQ(queued[2].text, "picture saved");
    // Since leaves out the serial it is given: asked from the second of three notices, it returns
    // the third alone.
    EXPECT_EQ(Notices::Since(queued[1].serial).size(), 1u);
    EXPECT_EQ(Notices::Problems(), std::vector<std::string>{"cannot save: disk full"});
}

TEST_F(NoticesTest, AViewShowsTheNewestForAWhileAndHeldNoticesUntilReleased)
{
    NoticeView view(5.0, 3);
    EXPECT_TRUE(view.Lines(0.0).empty());
    Notices::Inform("one");
    EXPECT_EQ(view.Lines(1.0), (std::vector<std::string>{"one"}));
    Notices::Inform("two");
    Notices::ReportProblem("three");
    Notices::Inform("four");
    // At most three, the newest first; "one" gives way.
    EXPECT_EQ(view.Lines(2.0), (std::vector<std::string>{"four", "three", "two"}));
    EXPECT_EQ(view.newestKind(), NoticeKind::Info);

    Notices::Hold("paused", "Paused");
    // The held notice takes the first of the three places, so "two" drops out before its five
    // seconds are over.
    EXPECT_EQ(view.Lines(5.5), (std::vector<std::string>{"Paused", "four", "three"}));
    // Five seconds from when this view first saw them.
    EXPECT_EQ(view.Lines(7.0), (std::vector<std::string>{"Paused"}));
    Notices::Hold("paused", "Still paused");
    EXPECT_EQ(view.Lines(60.0), (std::vector<std::string>{"Still paused"}));
    Notices::Release("paused");
    EXPECT_TRUE(view.Lines(61.0).empty());

    // A second view, made later, starts its own clock for what is still queued.
    NoticeView late(5.0, 3);
    EXPECT_EQ(late.Lines(100.0), (std::vector<std::string>{"four", "three", "two"}));
}

} // namespace
