// The jetwash executable as a user runs it.
#include "Harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
// Starts jetwash with the arguments; returns its pid.
pid_t Spawn(std::vector<std::string> _args)
{
    _args.insert(_args.begin(), JETWASH_EXECUTABLE);
    const pid_t pid = fork();
    if (pid == 0)
    {
        std::vector<char*> argv;
        for (auto& a : _args)
        {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

int WaitForExit(pid_t _pid)
{
    int status = 0;
    waitpid(_pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
} // namespace

TEST(Process, HeadlessRunsAFixedNumberOfFrames)
{
    testing_support::TempDir dir;
    EXPECT_EQ(WaitForExit(Spawn({"--headless", "--frames", "600", "--data-dir", dir.path().string()})), 0);
}

TEST(Process, SigtermEndsTheHeadlessGameCleanly)
{
    testing_support::TempDir dir;
    for (int signal : {SIGTERM, SIGINT})
    {
        const pid_t pid = Spawn({"--headless", "--data-dir", dir.path().string()});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kill(pid, signal);
        EXPECT_EQ(WaitForExit(pid), 0) << "signal " << signal;
    }
}

TEST(Process, HelpDocumentsEveryFlag)
{
    testing_support::TempDir dir;
    const std::string out = (dir.path() / "help.txt").string();
    const std::string command = std::string(JETWASH_EXECUTABLE) + " --help > " + out;
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* flag : {"--data-dir", "--verbose", "--headless", "--frames", "--help"})
    {
        EXPECT_NE(text.find(flag), std::string::npos) << flag;
    }
}
