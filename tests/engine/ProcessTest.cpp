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

TEST(Process, HelpDocumentsEveryFlag)
{
    testing_support::TempDir dir;
    const auto help = testing_support::RunProcess(JETWASH_EXECUTABLE, {"--help"});
    ASSERT_EQ(help.exitCode, 0);
    const std::string& text = help.out;
    for (const char* flag : {"--data-dir", "--verbose", "--headless", "--frames", "--help"})
    {
        EXPECT_NE(text.find(flag), std::string::npos) << flag;
    }
}
