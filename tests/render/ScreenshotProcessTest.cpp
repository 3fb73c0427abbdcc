// The jetwash executable taking a picture as the README's command line does: a window of the
// asked size, N frames, the last one written as a PNG.

#include "ChildProcess.h"
#include "Harness.h"

#include "engine/platform/Files.h"
#include "engine/platform/Png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{

// Without a display the window opens on SDL's offscreen driver; the child inherits this.
int RunJetwash(const std::vector<std::string>& _args)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const testing_support::Finished finished = testing_support::RunProcess(JETWASH_EXECUTABLE, _args);
    EXPECT_TRUE(finished.exitCode == 0 || !finished.err.empty()) << "a failed run says why";
    return finished.exitCode;
}

TEST(ScreenshotProcess, ALevelWritesItsLastFrameAtTheWindowSize)
{
    testing_support::TempDir dir;
    const auto shot = dir.path() / "shot.png";
    ASSERT_EQ(RunJetwash({"--level", "story:0", "--frames", "240", "--window", "320x180", "--screenshot",
                          shot.string(), "--data-dir", (dir.path() / "data").string()}),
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
        colours.insert(static_cast<unsigned>((image->rgba[i] >> 3) << 10 | (image->rgba[i + 1] >> 3) << 5 |
                                             (image->rgba[i + 2] >> 3)));
    }
    EXPECT_GT(colours.size(), 200u);
}

TEST(ScreenshotProcess, AScreenshotThatCannotBeWrittenFailsTheRun)
{
    testing_support::TempDir dir;
    const auto blocked = dir.path() / "file";
    engine::WriteFileAtomically(blocked, engine::Bytes{1, 2, 3});
    EXPECT_NE(RunJetwash({"--level", "story:0", "--frames", "1", "--window", "160x90", "--screenshot",
                          (blocked / "shot.png").string(), "--data-dir", (dir.path() / "data").string()}),
              0);
}

} // namespace
