// jetwash level trail: the coins along the story of a four-level catalogue made from the
// shipped one, the fourth level's gun bought on arrival; a price the story cannot reach is a
// shortfall with status 1; and the save of a player arriving at a level.

#include "LevelCommand.h"

#include "Harness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace
{

namespace fs = std::filesystem;

struct Printed
{
    int status;
    std::string out;
    std::string err;
};

class CoinTrailTest : public testing::Test
{
protected:
    // The shipped content with only the story levels that have a file, and no challenges.
    void SetUp() override
    {
        fs::copy(JETWASH_CONTENT_DIR, dir.path(), fs::copy_options::recursive);
        levels = Read("levels.json");
        nlohmann::json kept = nlohmann::json::array();
        for (const nlohmann::json& level : levels["storyLevels"])
        {
            if (level["sceneIndex"].get<int>() <= 4)
            {
                kept.push_back(level);
            }
        }
        levels["storyLevels"] = kept;
        levels["challengeLevels"] = nlohmann::json::array({levels["challengeLevels"][0]});
        Write("levels.json", levels);
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.path() / "levels"))
        {
            if (entry.is_regular_file() &&
                Read("levels/" + entry.path().filename().string())["sceneIndex"] > 4)
            {
                fs::remove(entry.path());
            }
        }
    }

    nlohmann::json Read(const std::string& _file) const
    {
        std::ifstream in(dir.path() / _file);
        return nlohmann::json::parse(in);
    }
    void Write(const std::string& _file, const nlohmann::json& _json) const
    {
        std::ofstream(dir.path() / _file) << _json.dump(2);
    }

    Printed Trail(const std::string& _player = "") const
    {
        std::ostringstream out;
        std::ostringstream err;
        const int status = jetwash::PrintCoinTrail(_player, dir.path().string(), out, err);
        return {status, out.str(), err.str()};
    }

    testing_support::TempDir dir;
    nlohmann::json levels;
};

TEST_F(CoinTrailTest, TheStoryPaysForTheGunItsStainNeeds)
{
    const Printed printed = Trail();
    ASSERT_EQ(printed.status, 0) << printed.err;
    // Each level's reward is its base and its objects' prices; the fourth level's stain 2 is
    // bought on arrival with the three rewards before it.
    int arrival = 100; // a new player's coins
    for (const char* file : {"mossy_driveway", "grandpas_pickup", "garden_patio"})
    {
        const nlohmann::json level = Read(std::string("levels/") + file + ".json");
        int reward = level["cleaningManager"]["totalCoinsReward"];
        for (const nlohmann::json& object : level["cleanableObjects"])
        {
            reward += object["dustRemovePrice"].get<int>();
        }
        EXPECT_NE(printed.out.find(" | " + std::to_string(reward) + " | " + std::to_string(arrival) + " | "),
                  std::string::npos)
            << file << "\n"
            << printed.out;
        arrival += reward;
    }
    EXPECT_NE(printed.out.find("| 4 | Crop Duster | 2 | 570 | " + std::to_string(arrival) +
                               " | Brick Buster | Brick Buster |"),
              std::string::npos)
        << printed.out;
}

TEST_F(CoinTrailTest, AGunTheCoinsCannotReachIsAShortfall)
{
    nlohmann::json guns = Read("guns.json");
    guns["guns"][2]["gunPrice"] = 5000;
    guns["guns"][3]["gunPrice"] = 5000;
    Write("guns.json", guns);
    const Printed printed = Trail();
    EXPECT_EQ(printed.status, 1);
    EXPECT_NE(printed.err.find("Crop Duster needs a gun of stain level 2 that 1355 coins cannot buy"),
              std::string::npos)
        << printed.err;
    EXPECT_NE(printed.out.find("too weak: short of coins"), std::string::npos);
}

TEST_F(CoinTrailTest, ThePlayerArrivingAtALevelIsASaveRecord)
{
    const Printed story = Trail("story:3");
    ASSERT_EQ(story.status, 0) << story.err;
    const nlohmann::json player = nlohmann::json::parse(story.out);
    EXPECT_EQ(player["completedStoryLevel"], 3);
    EXPECT_EQ(player["coins"], 1355);
    EXPECT_EQ(player["purchasedGunData"].size(), 1u); // the gun is bought on arrival, by the player

    const nlohmann::json challenger = nlohmann::json::parse(Trail("challenge:0").out);
    EXPECT_EQ(challenger["completedStoryLevel"], 4);
    EXPECT_EQ(challenger["completedChallengeLevel"], 0);
    EXPECT_EQ(challenger["currentGunIndex"], 2);

    EXPECT_EQ(nlohmann::json::parse(Trail("vehicle:1").out)["coins"], 430);
    for (const char* bad : {"story:4", "challenge:1", "boat:0"})
    {
        EXPECT_EQ(Trail(bad).status, 1) << bad;
    }
}

} // namespace
