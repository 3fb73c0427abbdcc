// The jetwash executable replaying input scripts as a bug report or a scenario test would:
// buttons pressed by name through the UI, pictures taken, failures told with file and line.

#include "ChildProcess.h"
#include "Harness.h"

#include "engine/platform/Files.h"
#include "engine/platform/Png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

struct ScriptRun
{
    testing_support::TempDir dir;
    fs::path script() const { return dir.path() / "play.txt"; }

    testing_support::Finished Play(const std::string& _script, std::vector<std::string> _args)
    {
        engine::WriteFileAtomically(script(), std::string_view(_script));
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        _args.insert(_args.end(),
                     {"--data-dir", (dir.path() / "data").string(), "--script", script().string()});
        return testing_support::RunProcess(JETWASH_BINARY, _args);
    }
};

// The consent dialog comes up over the home screen on a first start.
constexpr const char* kPastConsent = "0 wait-for ConsentAcceptButton 30\n"
                                     "0 press ConsentAcceptButton\n"
                                     "0 wait-for PlayNextLevel 30\n";

TEST(ScriptProcess, PressesAButtonByNameAndAFailedCommandEndsWithItsLine)
{
    ScriptRun run;
    // Once the level has loaded, the home screen's button is gone, so the wait on line 6 fails.
    const testing_support::Finished finished =
        run.Play(std::string(kPastConsent) + "0 press PlayNextLevel\n"
                                             "0 screenshot level.png\n"
                                             "0.5 wait-for PlayNextLevel 1\n"
                                             "0 quit\n",
                 {"--headless"});
    EXPECT_EQ(finished.exitCode, 4) << finished.err;
    const std::string file = run.script().string();
    EXPECT_NE(finished.err.find("jetwash: " + file + ":5: screenshot skipped: a headless run draws nothing"),
              std::string::npos)
        << finished.err;
    EXPECT_NE(finished.err.find(
                  "jetwash: " + file +
                  ":6: wait-for PlayNextLevel: not pressable within 1 s: there is no object of that name"),
              std::string::npos)
        << finished.err;
}

TEST(ScriptProcess, AButtonUnderTheConsentDialogCannotBePressed)
{
    ScriptRun run;
    const testing_support::Finished finished = run.Play("0 wait-for ConsentAcceptButton 30\n"
                                                        "0 press PlayNextLevel\n",
                                                        {"--headless"});
    EXPECT_EQ(finished.exitCode, 4) << finished.err;
    EXPECT_NE(finished.err.find(":2: press PlayNextLevel: it is covered by "), std::string::npos)
        << finished.err;
}

TEST(ScriptProcess, TakesAPictureOfTheWindowAndQuits)
{
    ScriptRun run;
    const fs::path shot = run.dir.path() / "home.png";
    const testing_support::Finished finished =
        run.Play(std::string(kPastConsent) + "0.2 screenshot " + shot.string() + "\n0 quit\n",
                 {"--window", "640x360"});
    ASSERT_EQ(finished.exitCode, 0) << finished.err;
    const auto bytes = engine::ReadFileBytes(shot);
    ASSERT_TRUE(bytes);
    const auto image = engine::DecodeImage(*bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->height, 360);
    // The home screen's dark top bar in a corner, its green PLAY below the mode cards.
    auto pixel = [&](int _x, int _yFromTop)
    {
        const size_t at = (static_cast<size_t>(_yFromTop) * 640 + static_cast<size_t>(_x)) * 4;
        return std::vector<int>{image->rgba[at], image->rgba[at + 1], image->rgba[at + 2]};
    };
    const std::vector<int> corner = pixel(4, 4);
    EXPECT_LT(corner[0], 40);
    EXPECT_LT(corner[1], 50);
    EXPECT_LT(corner[2], 80);
    int green = 0;
    for (int x = 230; x < 410; ++x)
    {
        const std::vector<int> p = pixel(x, 276);
        green += p[1] > 150 && p[0] < 120 && p[2] < 150 ? 1 : 0;
    }
    EXPECT_GT(green, 90) << "PLAY's green across the middle of the row";
}

TEST(ScriptProcess, AScriptThatDoesNotParseStopsStartUp)
{
    ScriptRun run;
    const testing_support::Finished finished = run.Play("# fine\n0 quit\n1 jump\n", {"--headless"});
    EXPECT_EQ(finished.exitCode, 2);
    EXPECT_EQ(finished.err.rfind("jetwash: " + run.script().string() + ":3: unknown command 'jump'", 0), 0u)
        << finished.err;
    EXPECT_FALSE(fs::exists(run.dir.path() / "data" / "pl")) << "nothing ran";
}

} // namespace

namespace
{

// The first story level played through the script's button presses, headless: in, washed clean
// with the developer's CLEAN ALL, the reward claimed and the doubled one declined, on to the
// next level. The save then holds the reward and the progress, and no state of the first level.
TEST(ScriptProcess, AScriptPlaysTheFirstLevelToItsRewardAndTheSaveShowsIt)
{
    ScriptRun run;
    const testing_support::Finished finished =
        run.Play(std::string(kPastConsent) + "0 press PlayNextLevel\n"
                                             "0 wait-for RemoveDustBtn 60\n"
                                             "0 press RemoveDustBtn\n"
                                             "0 wait-for RewardClaimBtn 30\n"
                                             "0 press RewardClaimBtn\n"
                                             "0 wait-for HideDoubleRewardPanelBtn 5\n"
                                             "0 press HideDoubleRewardPanelBtn\n"
                                             "0 wait-for PauseBtn 60\n"
                                             "0 quit\n",
                 {"--headless", "--dev"});
    ASSERT_EQ(finished.exitCode, 0) << finished.err;

    const testing_support::Finished shown = testing_support::RunProcess(
        JETWASH_BINARY, {"save", "show", (run.dir.path() / "data" / "pl" / "pldata").string()});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_NE(shown.out.find("\"coins\": 430"), std::string::npos) << "100 to start, 330 for the level\n"
                                                                   << shown.out;
    EXPECT_NE(shown.out.find("\"completedStoryLevel\": 1"), std::string::npos) << shown.out;
    EXPECT_FALSE(fs::exists(run.dir.path() / "data" / "st" / "0stdata"))
        << "a completed level leaves no state";
}

// A paused level in a window shows one still picture: once the pause panel is up the loop draws
// nothing (JETWASH_FRAME_TIMES says which turns of the loop drew), however many turns it takes.
TEST(ScriptProcess, APausedLevelInAWindowStopsDrawing)
{
    ScriptRun run;
    const fs::path log = run.dir.path() / "frames.log";
    setenv("JETWASH_FRAME_TIMES", log.string().c_str(), 1);
    const testing_support::Finished finished = run.Play("0 wait-for ConsentAcceptButton 30\n"
                                                        "0 press ConsentAcceptButton\n"
                                                        "0 wait-for PauseBtn 120\n"
                                                        "0 press PauseBtn\n"
                                                        "0 wait-for ResumeBtn 10\n"
                                                        "3 quit\n",
                                                        {"--level", "story:0", "--window", "320x180"});
    unsetenv("JETWASH_FRAME_TIMES");
    ASSERT_EQ(finished.exitCode, 0) << finished.err;

    const std::optional<std::string> text = engine::ReadFileText(log);
    ASSERT_TRUE(text);
    std::vector<bool> drew; // a turn of the loop each
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.empty() || line[0] == '#')
        {
            continue;
        }
        std::istringstream fields(line);
        std::string frame, wall, cpu, work;
        int drawn = -1;
        fields >> frame >> wall >> cpu >> work >> drawn;
        ASSERT_TRUE(drawn == 0 || drawn == 1) << line;
        drew.push_back(drawn == 1);
    }
    const auto lastDrawn = std::find(drew.rbegin(), drew.rend(), true);
    ASSERT_NE(lastDrawn, drew.rend()) << "the level was drawn";
    const long undrawnAtTheEnd = lastDrawn - drew.rbegin();
    EXPECT_GE(undrawnAtTheEnd, 30) << "turns of the loop after the last drawing, of " << drew.size();
    EXPECT_GE(std::count(drew.begin(), drew.end(), true), 10) << "the level in play drew every frame";
}

} // namespace
