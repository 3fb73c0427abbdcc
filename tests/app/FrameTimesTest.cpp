// The frame-time log: what a line holds, and a file that cannot be written told once while
// the game runs on.

#include "FrameTimes.h"
#include "ChildProcess.h"
#include "Harness.h"

#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Checks the log from both sides: first by calling FrameTimes directly with one busy and one
// resting frame, then by running the game with JETWASH_FRAME_TIMES set. Each frame is closed by
// EndWork, which takes the two flags, and then EndFrame, which takes the frame number. ReadLines
// turns the file back into Line records, whose fields start at -1 so that one never reached stands
// out.
struct Line
{
    long long frame = -1;
    double wallMs = -1.0;
    double cpuMs = -1.0;
    double workMs = -1.0;
    int drew = -1;
    int homeUp = -1;
    double epochSeconds = -1.0;
};

// A file that cannot be opened gives no lines and no error, so callers check the count before they
// index.
std::vector<Line> ReadLines(const fs::path& _file)
{
    std::vector<Line> lines;
    std::ifstream in(_file);
    std::string text;
    while (std::getline(in, text))
    {
        std::istringstream fields(text);
        Line line;
        fields >> line.frame >> line.wallMs >> line.cpuMs >> line.workMs >> line.drew >> line.homeUp >>
            line.epochSeconds;
        // The end is reached only when the seventh number runs up to the end of the line, so an
        // eighth value or a trailing blank fails as well as a missing one.
        EXPECT_TRUE(fields && fields.eof()) << "not seven numbers: " << text;
        lines.push_back(line);
    }
    return lines;
}

TEST(FrameTimes, ALineHoldsTheFrameItsTimesWhetherItDrewAndWhetherHomeWasUp)
{
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "times.txt";
    std::ostringstream errors;
    {
        // The log lives in this inner scope and is destroyed before the file is read back, so the
        // checks do not depend on when each line reaches the disk.
        std::unique_ptr<jetwash::FrameTimes> times = jetwash::FrameTimes::Open(file, errors);
        ASSERT_TRUE(times) << errors.str();
        // A busy frame: its CPU time shows, and real time is at least that.
        const double busyFrom = jetwash::ThreadCpuMilliseconds();
        // Volatile keeps the compiler from dropping a loop whose result is not used.
        volatile double sink = 0.0;
        // Waits on CPU time and not on the clock, so the frame has used its 30 ms even if the
        // thread was held up by others.
        while (jetwash::ThreadCpuMilliseconds() - busyFrom < 30.0)
        {
            sink = sink + 1.0;
        }
        // The two frames pass opposite flags, true and false here, false and true below, so a swap
        // of the two columns would show.
        times->EndWork(true, false);
        times->EndFrame(7);
        // A frame at rest: its work ends at once, then real time passes and CPU time hardly.
        times->EndWork(false, true);
        // The sleep comes after EndWork, so its 40 ms belong to the frame's real time but not to
        // its work.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        times->EndFrame(8);
    }
    const std::vector<Line> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].frame, 7);
    EXPECT_GE(lines[0].cpuMs, 30.0);
    EXPECT_GE(lines[0].wallMs, lines[0].cpuMs - 1.0);
    EXPECT_EQ(lines[1].frame, 8);
    EXPECT_GE(lines[1].wallMs, 40.0);
    EXPECT_LT(lines[1].cpuMs, 20.0);
    EXPECT_GE(lines[0].workMs, 30.0) << "the busy frame's work is all of it";
    EXPECT_LT(lines[1].workMs, 20.0) << "the rest is not work";
    EXPECT_EQ(lines[0].drew, 1);
    EXPECT_EQ(lines[1].drew, 0);
    EXPECT_EQ(lines[0].homeUp, 0);
    EXPECT_EQ(lines[1].homeUp, 1);
    const double now = static_cast<double>(std::time(nullptr));
    // std::time counts whole seconds, so this only shows that the stamp is on the same epoch; the
    // next check compares the stamps finely.
    EXPECT_NEAR(lines[1].epochSeconds, now, 60.0);
    // The second frame slept at least 40 ms; the missing millisecond leaves room for rounding in
    // the printed stamps.
    EXPECT_GE(lines[1].epochSeconds - lines[0].epochSeconds, 0.039);
    EXPECT_EQ(errors.str(), "");
}

TEST(FrameTimes, AFileThatCannotBeWrittenIsNamedAndNothingIsOpened)
{
    testing_support::TempDir dir;
    // The link's target does not exist, so opening through the link for writing would create it;
    // the last check looks for that.
    fs::create_symlink(dir.path() / "elsewhere", dir.path() / "link");
    for (const fs::path& bad : {dir.path() / "no-such-dir" / "times.txt", dir.path() / "link", dir.path()})
    {
        std::ostringstream errors;
        EXPECT_FALSE(jetwash::FrameTimes::Open(bad, errors)) << bad;
        EXPECT_NE(errors.str().find("JETWASH_FRAME_TIMES"), std::string::npos) << errors.str();
        EXPECT_NE(errors.str().find(bad.string()), std::string::npos) << errors.str();
    }
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere"));
}

// The game writes a line for every frame, and plays on when the file cannot be written.
TEST(FrameTimes, TheGameLogsEveryFrameAndRunsOnPastABadPath)
{
    testing_support::TempDir dir;
    const auto run = [&](const fs::path& _file)
    {
        // The child gets the path through this process's environment, and it is unset straight
        // after so that no later test inherits it.
        setenv("JETWASH_FRAME_TIMES", _file.c_str(), 1);
        testing_support::Finished finished = testing_support::RunProcess(
            JETWASH_BINARY, {"--headless", "--frames", "5", "--data-dir", (dir.path() / "data").string()});
        unsetenv("JETWASH_FRAME_TIMES");
        return finished;
    };
    const fs::path good = dir.path() / "times.txt";
    const testing_support::Finished logged = run(good);
    EXPECT_EQ(logged.exitCode, 0) << logged.err;
    const std::vector<Line> lines = ReadLines(good);
    ASSERT_EQ(lines.size(), 5u);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        EXPECT_EQ(lines[i].frame, static_cast<long long>(i));
        EXPECT_GE(lines[i].wallMs, 0.0);
        EXPECT_GE(lines[i].cpuMs, 0.0);
    }

    const testing_support::Finished unlogged = run(dir.path() / "missing" / "times.txt");
    EXPECT_EQ(unlogged.exitCode, 0) << unlogged.err;
    const std::string told = "JETWASH_FRAME_TIMES";
    const size_t first = unlogged.err.find(told);
    ASSERT_NE(first, std::string::npos) << unlogged.err;
    // Looks for a second mention past the first: with five frames run, a complaint made for each
    // frame would be found here.
    EXPECT_EQ(unlogged.err.find(told, first + 1), std::string::npos) << unlogged.err;
}

} // namespace
