// The real binary walked through every menu screen by a script, on 16:9 and 20:9 phone
// shapes, a 4:3 tablet and a 21:9 phone, and started in a level: each picture must show a
// screen, not a blank or a repeat of the screen before it (a button that did not switch
// screens). With JETWASH_SCREENS_DIR set, the pictures are also copied to DIR/WIDTHxHEIGHT/
// (that is how docs/screens is refreshed).

#include "ChildProcess.h"
#include "Harness.h"
#include "PictureChecks.h"

#include "engine/platform/Files.h"
#include "engine/platform/Png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Far enough on to unlock every mode and the first challenges.
constexpr const char* kRecord =
    R"({"type": "PlayerDynamicData", "coins": 2500, "tickets": 7, "currentGunIndex": 0,
        "completedStoryLevel": 4, "completedChallengeLevel": 1,
        "purchasedGunData": [{"gunIndex": 0, "selectedSkinIndex": 0, "purchasedSkinIndexes": [0]}]})";

// Each screen's picture, and the presses that lead there from the one before.
struct Step
{
    // Also the file name of the screenshot, without its extension.
    const char* picture;
    // Script lines, each with its own newline because the screenshot line is appended straight
    // after them.
    const char* presses;
};
// The order matters, since each entry starts on the screen the one before it left open. The mode
// screens after story go back through BottomBtn0 and wait 0.2 s before pressing a home panel
// button; the guns and shop entries need just one press on the bottom bar.
constexpr Step kWalk[] = {
    {"home", ""},
    {"story", "0 press HomePanelBtn0\n"},
    {"vehicle", "0 press BottomBtn0\n0.2 press HomePanelBtn2\n"},
    {"house", "0 press BottomBtn0\n0.2 press HomePanelBtn3\n"},
    {"air", "0 press BottomBtn0\n0.2 press HomePanelBtn4\n"},
    {"challenge", "0 press BottomBtn0\n0.2 press HomePanelBtn1\n"},
    {"guns", "0 press BottomBtn1\n"},
    {"shop", "0 press BottomBtn2\n"},
    {"settings", "0 press BottomBtn0\n0.2 press SettingBtn\n"},
};

using picture_checks::Difference;
using picture_checks::ReadPicture;
using picture_checks::Spread;

class MenuWalkProcess : public testing::TestWithParam<std::pair<int, int>>
{
protected:
    testing_support::Finished Run(std::vector<std::string> _args)
    {
        // Without a display the game still needs a video driver, so SDL is told to draw offscreen.
        // The final 0 leaves a driver already chosen in the environment alone.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Every run gets the same window size and data directory, so the walk and the level start
        // both use the record saved at the start of the test.
        _args.insert(_args.end(), {"--window", size, "--data-dir", (dir.path() / "data").string()});
        return testing_support::RunProcess(JETWASH_BINARY, _args);
    }

    testing_support::TempDir dir;
    const std::string size = std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
};

TEST_P(MenuWalkProcess, EveryScreenAndALevelStartShowSomething)
{
    fs::create_directories(dir.path() / "data" / "pl");
    // The record goes in through the game's own save command, so the test need not know how the
    // file is stored.
    const testing_support::Finished put = testing_support::RunProcess(
        JETWASH_BINARY, {"save", "put", (dir.path() / "data" / "pl" / "pldata").string()}, kRecord);
    ASSERT_EQ(put.exitCode, 0) << put.err;

    // The data directory is new, so the consent screen comes first and has to be accepted before
    // the menu can be reached. Each wait allows up to 30 seconds.
    std::string script =
        "0 wait-for ConsentAcceptButton 30\n0 press ConsentAcceptButton\n0 wait-for PlayNextLevel 30\n";
    for (const Step& step : kWalk)
    {
        // The 0.4 s delay gives the screen time to change before its picture is taken. For vehicle
        // that makes 0.6 s from the first press to the screenshot.
        script +=
            std::string(step.presses) + "0.4 screenshot " + (dir.path() / step.picture).string() + ".png\n";
    }
    script += "0 quit\n";
    const fs::path file = dir.path() / "walk.txt";
    ASSERT_TRUE(engine::WriteFileAtomically(file, script).ok);
    const testing_support::Finished walk = Run({"--script", file.string()});
    ASSERT_EQ(walk.exitCode, 0) << walk.err;
    const fs::path level = dir.path() / "level.png";
    // A second process, because --level goes into the level directly. The frame limit ends this
    // run, which has no script to quit it.
    const testing_support::Finished start =
        Run({"--level", "story:0", "--frames", "150", "--screenshot", level.string()});
    ASSERT_EQ(start.exitCode, 0) << start.err;

    std::optional<engine::Image> before;
    std::vector<std::string> pictures;
    for (const Step& step : kWalk)
    {
        pictures.push_back((dir.path() / step.picture).string() + ".png");
    }
    pictures.push_back(level.string());
    for (const std::string& picture : pictures)
    {
        SCOPED_TRACE(picture);
        const std::optional<engine::Image> image = ReadPicture(picture);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, GetParam().first);
        EXPECT_EQ(image->height, GetParam().second);
        EXPECT_GT(Spread(*image), 0.25f) << "a blank or washed-out frame";
        // Each picture is compared only with the one just before it, so the first has no partner
        // and the level is compared with the settings screen.
        if (before)
        {
            EXPECT_GT(Difference(*before, *image), 4.0) << "the same picture as the screen before";
        }
        before = image;
    }
    // Unset and empty both mean no copy. A failed EXPECT above does not end the test, so blank or
    // repeated pictures are still copied and can be looked at; a failed run or an unreadable
    // picture returns earlier.
    if (const char* keep = std::getenv("JETWASH_SCREENS_DIR"); keep && *keep)
    {
        const fs::path into = fs::path(keep) / size;
        fs::create_directories(into);
        for (const std::string& picture : pictures)
        {
            fs::copy_file(picture, into / fs::path(picture).filename(), fs::copy_options::overwrite_existing);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    PhoneShapes, MenuWalkProcess,
    testing::Values(std::pair{960, 540}, std::pair{1200, 540}, std::pair{1024, 768}, std::pair{1260, 540}),
    [](const auto& _info)
    { return std::to_string(_info.param.first) + "x" + std::to_string(_info.param.second); });

} // namespace
