// The jetwash executable taking a picture as the README's command line does: a window of the
// asked size, N frames, the last one written as a PNG.

#include "Harness.h"

#include "engine/platform/Files.h"
#include "engine/platform/Png.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{

int RunJetwash(std::vector<std::string> _args)
{
    _args.insert(_args.begin(), JETWASH_EXECUTABLE);
    const pid_t pid = fork();
    if (pid == 0)
    {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::vector<char*> argv;
        for (auto& a : _args)
        {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(ScreenshotProcess, SandboxWritesItsLastFrameAtTheWindowSize)
{
    testing_support::TempDir dir;
    const auto shot = dir.path() / "shot.png";
    ASSERT_EQ(RunJetwash({"--sandbox", "--frames", "4", "--window", "320x180", "--screenshot", shot.string(),
                          "--data-dir", (dir.path() / "data").string()}),
              0);
    const auto bytes = engine::ReadFileBytes(shot);
    ASSERT_TRUE(bytes);
    const auto image = engine::DecodeImage(*bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 320);
    EXPECT_EQ(image->height, 180);
    // A scene, not a cleared screen: many different colours.
    std::set<std::uint32_t> colours;
    for (size_t i = 0; i + 3 < image->rgba.size(); i += 4 * 7)
    {
        colours.insert((image->rgba[i] >> 3) << 10 | (image->rgba[i + 1] >> 3) << 5 |
                       (image->rgba[i + 2] >> 3));
    }
    EXPECT_GT(colours.size(), 200u);
}

TEST(ScreenshotProcess, AScreenshotThatCannotBeWrittenFailsTheRun)
{
    testing_support::TempDir dir;
    const auto blocked = dir.path() / "file";
    engine::WriteFileAtomically(blocked, engine::Bytes{1, 2, 3});
    EXPECT_NE(RunJetwash({"--sandbox", "--frames", "1", "--window", "160x90", "--screenshot",
                          (blocked / "shot.png").string(), "--data-dir", (dir.path() / "data").string()}),
              0);
}

} // namespace
