// The first story levels played to their end by the jetwash executable, headless, by the
// autoplayer (from a save that has reached each), which records what it plays (walking, looking and spraying
// through the HUD's stick, pad and buttons); it must leave the coins earned, the progress and no state file
// of the level. The fourth level needs a stronger gun than the starting one: tried for a video with few
// coins, bought with enough. Replaying the recording as an input script leaves the same save.

#include "ChildProcess.h"
#include "Harness.h"

#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using testing_support::Finished;

Finished Jetwash(const std::vector<std::string>& _args, const std::string& _stdin = "")
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return testing_support::RunProcess(JETWASH_BINARY, _args, _stdin);
}

nlohmann::json SavedPlayer(const fs::path& _data)
{
    const Finished shown = Jetwash({"save", "show", (_data / "pl" / "pldata").string()});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    return shown.exitCode == 0 ? nlohmann::json::parse(shown.out, nullptr, false) : nlohmann::json();
}

int Count(const std::string& _text, const std::string& _part)
{
    int count = 0;
    for (size_t at = _text.find(_part); at != std::string::npos; at = _text.find(_part, at + 1))
    {
        ++count;
    }
    return count;
}

// A player who has finished _progress story levels, with the starting gun and _coins.
void PrepareSave(const fs::path& _data, int _progress, int _coins)
{
    fs::create_directories(_data / "pl");
    const nlohmann::json player = {
        {"type", "PlayerDynamicData"},
        {"coins", _coins},
        {"tickets", 2},
        {"currentGunIndex", 0},
        {"completedStoryLevel", _progress},
        {"completedChallengeLevel", 0},
        {"purchasedGunData", {{{"gunIndex", 0}, {"selectedSkinIndex", 0}, {"purchasedSkinIndexes", {0}}}}}};
    const Finished put = Jetwash({"save", "put", (_data / "pl" / "pldata").string()}, player.dump());
    ASSERT_EQ(put.exitCode, 0) << put.err;
}

// What the shipped content offers on the fourth story level: the gun its update-gun hint proposes.
constexpr int kStrongerGun = 2;
constexpr int kStrongerGunPrice = 1200;

struct StoryLevel
{
    int index;
    int objects;
    int coins = 100; // below kStrongerGunPrice the fourth level's gun is tried for a video

    bool buysTheGun() const { return index == 3 && coins >= kStrongerGunPrice; }
};

class AutoplayStory : public testing::TestWithParam<StoryLevel>
{
};

TEST_P(AutoplayStory, IsPlayedToItsEndAndRecorded)
{
    const StoryLevel level = GetParam();
    const std::string name = "story:" + std::to_string(level.index);
    testing_support::TempDir dir;
    const fs::path played = dir.path() / "played";
    const fs::path recording = dir.path() / "story.txt";
    if (level.index > 0)
    {
        PrepareSave(played, level.index, level.coins);
    }
    const Finished autoplay = Jetwash({"--headless", "--autoplay", "--level", name, "--data-dir",
                                       played.string(), "--record", recording.string()});
    ASSERT_EQ(autoplay.exitCode, 0) << autoplay.out << autoplay.err;

    // One line per object of the level ("cleaned NAME in 12.3 s") and one for the level.
    int objects = 0;
    std::string levelLine;
    std::istringstream lines(autoplay.out);
    for (std::string line; std::getline(lines, line);)
    {
        const bool cleaned = line.rfind("cleaned ", 0) == 0 && line.size() > 12 &&
                             line.compare(line.size() - 2, 2, " s") == 0 &&
                             line.find(" in ") != std::string::npos;
        objects += cleaned ? 1 : 0;
        levelLine = line.rfind("level ", 0) == 0 ? line : levelLine;
    }
    EXPECT_EQ(objects, level.objects) << autoplay.out;
    const std::string head = "level " + name + " complete, +";
    ASSERT_EQ(levelLine.rfind(head, 0), 0u) << autoplay.out;
    ASSERT_EQ(levelLine.substr(levelLine.size() - 6), " coins") << levelLine;
    const int earned = std::stoi(levelLine.substr(head.size()));
    EXPECT_GT(earned, 0);

    const nlohmann::json player = SavedPlayer(played);
    const int spent = level.buysTheGun() ? kStrongerGunPrice : 0;
    EXPECT_EQ(player.value("coins", -1), level.coins - spent + earned) << player.dump();
    EXPECT_EQ(player.value("completedStoryLevel", -1), level.index + 1) << player.dump();
    if (level.index == 3)
    {
        // A bought gun is owned and in use from then on; a tried one leaves the save as it was.
        bool owned = false;
        for (const nlohmann::json& gun : player.value("purchasedGunData", nlohmann::json::array()))
        {
            owned = owned || gun.value("gunIndex", -1) == kStrongerGun;
        }
        EXPECT_EQ(owned, level.buysTheGun()) << player.dump();
        EXPECT_EQ(player.value("currentGunIndex", -1), level.buysTheGun() ? kStrongerGun : 0)
            << player.dump();
    }
    EXPECT_FALSE(fs::exists(played / "st" / (std::to_string(level.index) + "stdata")))
        << "a completed level leaves no state";

    // The recording: a person's inputs only, the developer buttons never.
    const auto script = engine::ReadFileText(recording);
    ASSERT_TRUE(script);
    EXPECT_GT(Count(*script, " touch-drag 0 "), 20) << "it looked around";
    EXPECT_GT(Count(*script, " touch-drag 1 "), 0) << "it walked";
    EXPECT_GT(Count(*script, " press SprayOffBtn"), 0) << "it switched the washer on";
    EXPECT_EQ(Count(*script, "RemoveDustBtn") + Count(*script, "CompleteLevelBtn"), 0);
    if (level.buysTheGun())
    {
        EXPECT_EQ(Count(*script, " press BuyBtnInUpdatePanel"), 1)
            << "coins enough: it bought the stronger gun";
        EXPECT_EQ(Count(*script, " press ConfirmBuyBtn"), 1);
        EXPECT_EQ(Count(*script, " press TryGunBtn"), 0);
    }
    else if (level.index == 3)
    {
        EXPECT_GT(Count(*script, " press TryGunBtn"), 0) << "too few coins: it tried the stronger gun";
        EXPECT_EQ(Count(*script, " press BuyBtnInUpdatePanel"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayStory,
                         testing::Values(StoryLevel{0, 5}, StoryLevel{1, 6}, StoryLevel{2, 7},
                                         StoryLevel{3, 5}, StoryLevel{3, 5, 1500}),
                         [](const testing::TestParamInfo<StoryLevel>& _info) {
                             return "Story" + std::to_string(_info.param.index) +
                                    (_info.param.buysTheGun() ? "BuyingTheGun" : "");
                         });

// The first challenge level played to its end by the autoplayer from a save that has just reached
// it (the story done, no challenge yet): its own progress and the coins earned are saved, the
// story progress stays, and it leaves no state in ch/.
TEST(AutoplayChallenge, TheFirstChallengeIsPlayedToItsEndAndAdvancesTheChallengeProgress)
{
    testing_support::TempDir dir;
    const fs::path played = dir.path() / "played";
    PrepareSave(played, 14, 100);
    const Finished autoplay =
        Jetwash({"--headless", "--autoplay", "--level", "challenge:0", "--data-dir", played.string()});
    ASSERT_EQ(autoplay.exitCode, 0) << autoplay.out << autoplay.err;
    EXPECT_GE(Count(autoplay.out, "\ncleaned ") + (autoplay.out.rfind("cleaned ", 0) == 0 ? 1 : 0), 4)
        << autoplay.out;
    const std::string head = "level challenge:0 complete, +";
    const size_t at = autoplay.out.find(head);
    ASSERT_NE(at, std::string::npos) << autoplay.out;
    const int earned = std::stoi(autoplay.out.substr(at + head.size()));
    EXPECT_GT(earned, 0);

    const nlohmann::json player = SavedPlayer(played);
    EXPECT_EQ(player.value("completedChallengeLevel", -1), 1) << player.dump();
    EXPECT_EQ(player.value("completedStoryLevel", -1), 14) << player.dump();
    EXPECT_EQ(player.value("coins", -1), 100 + earned) << player.dump();
    EXPECT_FALSE(fs::exists(played / "ch" / "0chdata")) << "a completed challenge leaves no state";
}

// A story level resumed from a state whose objects left cannot be reached: the autoplayer gives each
// up for the others, and after a few tries of every one stops with status 5 and a message naming
// them, long before the level's time limit. --frames bounds the run by game time.
struct Unreachable
{
    const char* name;
    std::vector<bool> cleanedObjects;
    float x, y, z; // where the player stands in the state
    std::vector<std::string> left;

    friend void PrintTo(const Unreachable& _level, std::ostream* _out) { *_out << _level.name; }
};

class AutoplayUnreachable : public testing::TestWithParam<Unreachable>
{
};

TEST_P(AutoplayUnreachable, GivesTheObjectsUpAndStops)
{
    const Unreachable& level = GetParam();
    testing_support::TempDir dir;
    const fs::path played = dir.path() / "played";
    PrepareSave(played, 3, 100);
    const nlohmann::json state = {{"type", "GameData"},
                                  {"cleanedObjects", level.cleanedObjects},
                                  {"playerPos", {{"x", level.x}, {"y", level.y}, {"z", level.z}}},
                                  {"playerRot", {{"x", 0.0}, {"y", 0.0}, {"z", 0.0}}},
                                  {"isSit", false}};
    fs::create_directories(played / "st");
    const Finished put = Jetwash({"save", "put", (played / "st" / "3stdata").string()}, state.dump());
    ASSERT_EQ(put.exitCode, 0) << put.err;

    // 5 minutes of game time, a quarter of the level's limit.
    const Finished autoplay = Jetwash({"--headless", "--autoplay", "--level", "story:3", "--data-dir",
                                       played.string(), "--frames", "18000"});
    EXPECT_EQ(autoplay.exitCode, 5) << autoplay.out << autoplay.err;
    EXPECT_NE(autoplay.err.find("jetwash: autoplay: level story:3 cannot be finished"), std::string::npos)
        << autoplay.err;
    for (const std::string& object : level.left)
    {
        EXPECT_NE(autoplay.err.find("gave up on " + object), std::string::npos) << object << "\n"
                                                                                << autoplay.err;
    }
    EXPECT_EQ(autoplay.out.find("cleaned "), std::string::npos) << autoplay.out;
}

// Crop Duster, Fuel Truck, Airfield Fence, Pilots' Bench, Tool Hut.
INSTANTIATE_TEST_SUITE_P(
    CropDuster, AutoplayUnreachable,
    testing::Values(
        Unreachable{"ShutInTheHangar", {true, true, true, true, false}, -14.0f, 0.0f, 22.0f, {"Tool Hut"}},
        Unreachable{"ShutInTheHangarWithTwoLeft",
                    {true, true, true, false, false},
                    -14.0f,
                    0.0f,
                    22.0f,
                    {"Pilots' Bench", "Tool Hut"}}),
    [](const testing::TestParamInfo<Unreachable>& _info) { return _info.param.name; });

// Without --level it starts from the home screen's PlayNextLevel and stops after that one level.
TEST(AutoplayProcess, FromTheHomeScreenItPlaysTheNextLevelOnce)
{
    testing_support::TempDir dir;
    const fs::path played = dir.path() / "played";
    PrepareSave(played, 1, 100);
    const Finished autoplay = Jetwash({"--headless", "--autoplay", "--data-dir", played.string()});
    ASSERT_EQ(autoplay.exitCode, 0) << autoplay.out << autoplay.err;
    EXPECT_EQ(Count(autoplay.out, "level story:1 complete, +"), 1) << autoplay.out;
    EXPECT_EQ(Count(autoplay.out, "level "), 1) << autoplay.out;
    EXPECT_EQ(SavedPlayer(played).value("completedStoryLevel", -1), 2);
}

// Headless play is frame for frame alike: the recording, replayed as a script on the same
// frames, plays the level to the same end and leaves the same save.
TEST(AutoplayProcess, TheFirstStoryLevelsRecordingReplaysToTheSameSave)
{
    testing_support::TempDir dir;
    const fs::path played = dir.path() / "played";
    const fs::path recording = dir.path() / "story0.txt";
    const Finished autoplay = Jetwash({"--headless", "--autoplay", "--level", "story:0", "--data-dir",
                                       played.string(), "--record", recording.string()});
    ASSERT_EQ(autoplay.exitCode, 0) << autoplay.out << autoplay.err;
    const nlohmann::json player = SavedPlayer(played);
    ASSERT_EQ(player.value("completedStoryLevel", -1), 1) << player.dump();
    const fs::path replayed = dir.path() / "replayed";
    const Finished replay = Jetwash({"--headless", "--level", "story:0", "--data-dir", replayed.string(),
                                     "--script", recording.string()});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    const nlohmann::json again = SavedPlayer(replayed);
    for (const char* field : {"coins", "tickets", "completedStoryLevel"})
    {
        EXPECT_EQ(again.value(field, -1), player.value(field, -2)) << field;
    }
    EXPECT_EQ(again, player);
    EXPECT_FALSE(fs::exists(replayed / "st" / "0stdata")) << "the replay completed the level too";
}

} // namespace
