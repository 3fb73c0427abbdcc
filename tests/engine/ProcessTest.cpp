// The jetwash executable as a user runs it.
#include "ChildProcess.h"
#include "Harness.h"

#include <gtest/gtest.h>

TEST(Process, HeadlessRunsAFixedNumberOfFrames)
{
    testing_support::TempDir dir;
    const auto finished = testing_support::RunProcess(
        JETWASH_EXECUTABLE, {"--headless", "--frames", "600", "--data-dir", dir.path().string()});
    EXPECT_EQ(finished.exitCode, 0) << finished.err;
}
