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
testing_support::Finished RunWindowed(const std::vector<std::string>& _args)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return testing_support::RunProcess(JETWASH_EXECUTABLE, _args);
}

int RunJetwash(const std::vector<std::string>& _args)
{
    const testing_support::Finished finished = RunWindowed(_args);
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

// A picture taken to compare is drawn at High under Auto, whatever the renderer; a stored
// choice of the player's is still kept.
TEST(ScreenshotProcess, AutoDrawsAScreenshotRunAtHighAndAStoredChoiceHolds)
{
    struct Case
    {
        const char* settings;
        const char* step;
    };
    for (const Case& c : {Case{nullptr, "graphics: step 0 "}, Case{"{\"graphics\": 1}", "graphics: step 4 "}})
    {
        testing_support::TempDir dir;
        const auto data = dir.path() / "data";
        std::filesystem::create_directories(data);
        if (c.settings)
        {
            engine::WriteFileAtomically(data / "settings.json", std::string_view(c.settings));
        }
        const testing_support::Finished finished =
            RunWindowed({"--level", "story:0", "--frames", "60", "--window", "160x90", "--verbose",
                         "--screenshot", (dir.path() / "shot.png").string(), "--data-dir", data.string()});
        EXPECT_EQ(finished.exitCode, 0) << finished.err;
        const std::string log = finished.out + finished.err;
        const size_t first = log.find("graphics: step ");
        ASSERT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.compare(first, std::string(c.step).size(), c.step), 0) << log.substr(first, 80);
        EXPECT_EQ(log.find("graphics: step ", first + 1), std::string::npos) << "no change of step";
    }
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
