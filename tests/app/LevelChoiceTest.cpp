// --level as a user meets it: MODE:N refused with what is allowed when it cannot be read, and,
// against the shipped catalogue and level files, refused with why when it cannot be played.

#include "LevelChoice.h"
#include "CommandLine.h"
#include "GameScenes.h"

#include "ChildProcess.h"
#include "Harness.h"

#include "game/content/GameContent.h"
#include "game/content/LevelScenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace jetwash;

namespace
{

// ParseLevelChoice answers with an empty string on success and fills the choice it is given. The
// mode may be a name in any case or its number, so "AirFlying:3" and "4:3" give the same choice.
TEST(LevelChoice, ReadsModeByNameOrNumberAndALevelIndex)
{
    struct Case
    {
        const char* text;
        ModeType mode;
        int level;
    };
    const Case cases[] = {
        {"story:0", ModeType::StoryMode, 0},         {"STORY:3", ModeType::StoryMode, 3},
        {"Challenge:5", ModeType::ChallengeMode, 5}, {"vehicle:1", ModeType::VehicleMode, 1},
        {"house:2", ModeType::HouseMode, 2},         {"AirFlying:3", ModeType::AirFlyingMode, 3},
        {"4:3", ModeType::AirFlyingMode, 3},         {"0:12", ModeType::StoryMode, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        LevelChoice choice;
        EXPECT_EQ(ParseLevelChoice(c.text, choice), "");
        EXPECT_EQ(choice.mode, c.mode);
        EXPECT_EQ(choice.level, c.level);
    }
}

// Each bad text is tried twice: straight through the parser, then as an argument of a whole
// command line, which must end in a usage exit and carry the same message behind "--level: ".
TEST(LevelChoice, BadSyntaxIsAUsageErrorThatSaysWhatIsAllowed)
{
    const std::string modes = " (expected story, challenge, vehicle, house, airflying or 0 to 4)";
    // The rows go by the part that fails: the shape (no colon, an empty side, a second colon),
    // then the mode, then the level. The last number has eleven digits, too large for a 32-bit
    // int, and is refused like text that is no number.
    const std::pair<const char*, std::string> cases[] = {
        {"story", "expected MODE:N such as story:0, got story"},
        {":3", "expected MODE:N such as story:0, got :3"},
        {"story:", "expected MODE:N such as story:0, got story:"},
        {"story:1:2", "expected MODE:N such as story:0, got story:1:2"},
        {"garage:1", "unknown mode garage" + modes},
        {"5:0", "unknown mode 5" + modes},
        {"-1:0", "unknown mode -1" + modes},
        {"story:-1", "expected a level index from 0 after the colon, got -1"},
        {"story:two", "expected a level index from 0 after the colon, got two"},
        {"story:1.5", "expected a level index from 0 after the colon, got 1.5"},
        {"story:99999999999", "expected a level index from 0 after the colon, got 99999999999"},
    };
    for (const auto& [text, message] : cases)
    {
        SCOPED_TRACE(text);
        LevelChoice choice;
        EXPECT_EQ(ParseLevelChoice(text, choice), message);

        const char* argv[] = {"jetwash", "--level", text};
        std::ostringstream out;
        std::ostringstream err;
        const Command command = ParseCommandLine(3, argv, out, err);
        EXPECT_EQ(command.kind, CommandKind::Exit);
        EXPECT_EQ(command.exitCode, kExitUsage);
        EXPECT_EQ(err.str(), "--level: " + message + "\nRun with --help for more information.\n");
    }
}

// Loads the shipped catalogue and notes which scenes have level files, so that a test can take
// scenes away again without touching the files on disk.
class LevelChoiceCatalogueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        content = LoadGameContent(JETWASH_SOURCE_CONTENT);
        // A fatal failure here keeps the test body from running, so the tests may use the
        // catalogue without checking it again.
        ASSERT_TRUE(content.content) << content.error;
        const LevelScenes levels = LoadLevelScenes(JETWASH_SOURCE_CONTENT, content.content->levelManager);
        ASSERT_TRUE(levels.error.empty()) << levels.error;
        for (const auto& entry : levels.files)
        {
            scenes.insert(entry.first);
        }
    }
    // Runs the two stages in order: a syntax message ends it, and only a choice that could be read
    // is held against the catalogue and the scene set. An empty answer means the level can be
    // played.
    std::string Check(const std::string& _text)
    {
        LevelChoice choice;
        const std::string syntax = ParseLevelChoice(_text, choice);
        return syntax.empty() ? CheckLevelChoice(choice, content.content->levelManager, scenes) : syntax;
    }

    LoadedContent content;
    std::set<int> scenes;
};

// House, vehicle and air flying levels are entries of the story list, and N is the index in that
// list, not a count within the mode. So "house:2" is story level 2, and "vehicle:0" fails because
// story level 0 is a house.
TEST_F(LevelChoiceCatalogueTest, OnlyLevelsOfTheModesListThatHaveAFileCanBePlayed)
{
    // The shipped files: story levels 0 to 3 (house, vehicle, house, air flying), 7 (vehicle), and
    // challenge levels 0, 2 and 5.
    for (const char* playable : {"story:0", "story:3", "house:0", "house:2", "vehicle:1", "airflying:3",
                                 "3:2", "vehicle:7", "challenge:0", "challenge:2", "challenge:5"})
    {
        EXPECT_EQ(Check(playable), "") << playable;
    }
    // Levels whose files are missing (every level may have one in the shipped content).
    scenes.erase(5);
    // The set holds scene indices, not level numbers: story level 4 is scene 5 and challenge level
    // 0 is scene 15. Both go only after the loop above, which still expects challenge:0 to be
    // playable.
    scenes.erase(15);
    const std::pair<const char*, std::string> refused[] = {
        {"story:14", "story level 14 is not in the story list, which has levels 0 to 13"},
        {"challenge:6", "challenge level 6 is not in the challenge list, which has levels 0 to 5"},
        {"vehicle:0", "story level 0 belongs to HouseMode, not VehicleMode"},
        {"house:3", "story level 3 belongs to AirFlyingMode, not HouseMode"},
        {"story:4", "story level 4 (Vintage Roadster, scene 5) has no level file yet"},
        {"challenge:0", "challenge level 0 (Fountain Rush, scene 15) has no level file yet"},
    };
    for (const auto& [text, message] : refused)
    {
        EXPECT_EQ(Check(text), message) << text;
    }
}

TEST(LevelChoiceProcess, AnUnplayableLevelStopsStartUpWithAUsageError)
{
    testing_support::TempDir data;
    // The shipped content without story level 4's file.
    testing_support::TempDir content;
    // The whole content tree is copied so that the level file can be removed from the copy,
    // leaving the source content whole for the other tests.
    std::filesystem::copy(JETWASH_SOURCE_CONTENT, content.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(content.path() / "levels" / "vintage_roadster.json");
    const testing_support::Finished run = testing_support::RunProcess(
        JETWASH_BINARY, {"--headless", "--frames", "2", "--data-dir", data.path().string(), "--content-dir",
                         content.path().string(), "--level", "story:4"});
    // Status 2 marks a usage error: the content itself loads, and only the level asked for cannot
    // be played.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "--level: story level 4 (Vintage Roadster, scene 5) has no level file yet\n"
                       "Run with --help for more information.\n");
}

} // namespace

namespace
{

TEST(LevelFilesAtStart, ABadLevelFileStopsStartUpWithItsMessage)
{
    namespace fs = std::filesystem;
    testing_support::TempDir content;
    testing_support::TempDir data;
    // Only the three catalogue files are copied, so bad.json is the one level file the program
    // finds and the message can come from nowhere else.
    fs::copy_file(fs::path(JETWASH_SOURCE_CONTENT) / "guns.json", content.path() / "guns.json");
    fs::copy_file(fs::path(JETWASH_SOURCE_CONTENT) / "levels.json", content.path() / "levels.json");
    fs::copy_file(fs::path(JETWASH_SOURCE_CONTENT) / "shop.json", content.path() / "shop.json");
    fs::create_directory(content.path() / "levels");
    const fs::path bad = content.path() / "levels" / "bad.json";
    {
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the file before the child process starts. The field stands on the second line of
        // the text, hence ":2:" in the message.
        std::ofstream(bad) << "{\n  \"sceneIndex\": 77\n}\n";
    }
    const testing_support::Finished run = testing_support::RunProcess(
        JETWASH_BINARY, {"--headless", "--frames", "2", "--data-dir", data.path().string(), "--content-dir",
                         content.path().string()});
    // No --level is given here, so the failure is one of content and ends with 1, not with the
    // usage status 2.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "jetwash: " + bad.string() + ":2: sceneIndex: scene 77 is no level of the catalogue\n");
}

} // namespace
