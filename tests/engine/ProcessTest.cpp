// The jetwash executable as a user runs it.
#include "ChildProcess.h"
#include "Harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

using testing_support::ChildProcess;

TEST(Process, HeadlessRunsAFixedNumberOfFrames)
{
    testing_support::TempDir dir;
    const auto finished = testing_support::RunProcess(
        JETWASH_EXECUTABLE, {"--headless", "--frames", "600", "--data-dir", dir.path().string()});
    EXPECT_EQ(finished.exitCode, 0) << finished.err;
}

TEST(Process, SigtermEndsTheHeadlessGameCleanly)
{
    testing_support::TempDir dir;
    for (int signal : {SIGTERM, SIGINT})
    {
        ChildProcess game(JETWASH_EXECUTABLE, {"--headless", "--data-dir", dir.path().string()});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        game.Signal(signal);
        const auto finished = game.Wait();
        EXPECT_EQ(finished.exitCode, 0) << "signal " << signal << "\n" << finished.err;
    }
}
