// A player's whole first session on the real binary, pressed through by name as a person would:
// home, the story mode, its first level, washed at once with the dev button, the reward claimed,
// on to the next level and home from its pause panel, a gun and one of its skins bought, and a
// free ticket package from the shop after watching its advert to the end. Pictures along the
// way must show something, and the save must hold what was earned and bought.

#include "ChildProcess.h"
#include "Harness.h"
#include "PictureChecks.h"

#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr int kStartCoins = 900;
constexpr int kStartTickets = 3;
// What the shipped content pays and charges along the way: the first story level (its reward
// and the dust removal prices of its objects), the second gun and its second skin, and the
// shop's "TICKET STUB".
constexpr int kLevelCoins = 330;
constexpr int kLevelTickets = 2;
constexpr int kGunPrice = 400;
constexpr int kSkinPrice = 200;
constexpr int kPackageTickets = 2;

constexpr const char* kRecord =
    R"({"type": "PlayerDynamicData", "coins": 900, "tickets": 3, "currentGunIndex": 0,
        "completedStoryLevel": 0, "completedChallengeLevel": 0,
        "purchasedGunData": [{"gunIndex": 0, "selectedSkinIndex": 0, "purchasedSkinIndexes": [0]}]})";

// The shipped services, with consent given by the dialog itself, every rewarded video filled
// and a second long, and no interstitials to get in the way.
std::string QuickServices()
{
    const auto text = engine::ReadFileText(fs::path(JETWASH_SOURCE_CONTENT) / "services.json");
    nlohmann::json services = nlohmann::json::parse(text.value_or("{}"));
    services["consent"]["answer"] = "accept";
    for (nlohmann::json& network : services["networks"])
    {
        network["rewarded"]["fillRate"] = 1.0;
        network["rewarded"]["loadDelay"] = 0.1;
        network["interstitial"]["fillRate"] = 0.0;
        network["rewardedLength"] = 1;
    }
    return services.dump();
}

// Each picture, and the presses that lead there from the one before.
struct Step
{
    const char* picture;
    const char* presses;
    bool sameScreen = false; // only a detail changes (a skin on the same gun)
};
constexpr Step kPath[] = {
    {"home", "0 wait-for PlayNextLevel 30\n"},
    {"story", "0 press HomePanelBtn0\n0 wait-for ModeLevelSelectedBtn0 5\n0 press ModeLevelSelectedBtn0\n"},
    {"level", "0 press ModeLevelStartBtn\n0 wait-for PauseBtn 60\n"},
    {"reward", "0 wait-for CompleteLevelBtn 10\n0 press CompleteLevelBtn\n0 wait-for RewardClaimBtn 30\n"},
    {"next-level", "0 press RewardClaimBtn\n0 wait-for HideDoubleRewardPanelBtn 5\n"
                   "0 press HideDoubleRewardPanelBtn\n0 wait-for PauseBtn 60\n"},
    {"home-again", "0 press PauseBtn\n0 wait-for HomeBtn 5\n0 press HomeBtn\n0 wait-for PlayNextLevel 30\n"},
    {"gun-bought", "0 press BottomBtn1\n0 wait-for GunBtn1 5\n0 press GunBtn1\n0 wait-for SelectBtn 5\n"
                   "0 press SelectBtn\n0 wait-for ConfirmBuyBtn 5\n0 press ConfirmBuyBtn\n"},
    {"skin-bought",
     "0 wait-for SkinBtn1 5\n0 press SkinBtn1\n0 wait-for BuySkinBtn 5\n0 press BuySkinBtn\n"
     "0 wait-for ConfirmBuyBtn 5\n0 press ConfirmBuyBtn\n",
     true},
    {"shop", "0 wait-for BottomBtn2 5\n0 press BottomBtn2\n0 wait-for SelectedPackageBtn0_1 5\n"},
    // The close button can be pressed at once, but only a video watched to its end pays.
    {"advert", "0 press SelectedPackageBtn0_1\n0 wait-for AdCloseButton 20\n"},
    {"rewarded", "1.5 press AdCloseButton\n"},
};

int Field(const std::string& _json, const std::string& _name)
{
    const size_t at = _json.find("\"" + _name + "\": ");
    return at == std::string::npos ? -1 : std::atoi(_json.c_str() + at + _name.size() + 4);
}

TEST(PlayerPathProcess, FromHomeThroughALevelTheGunsAndTheShopAndTheSaveShowsIt)
{
    testing_support::TempDir dir;
    const fs::path save = dir.path() / "data" / "pl" / "pldata";
    fs::create_directories(save.parent_path());
    const testing_support::Finished put =
        testing_support::RunProcess(JETWASH_BINARY, {"save", "put", save.string()}, kRecord);
    ASSERT_EQ(put.exitCode, 0) << put.err;

    std::string script;
    for (const Step& step : kPath)
    {
        script +=
            std::string(step.presses) + "0.3 screenshot " + (dir.path() / step.picture).string() + ".png\n";
    }
    script += "0 quit\n";
    const fs::path scriptFile = dir.path() / "path.txt";
    const fs::path services = dir.path() / "services.json";
    ASSERT_TRUE(engine::WriteFileAtomically(scriptFile, script).ok);
    ASSERT_TRUE(engine::WriteFileAtomically(services, QuickServices()).ok);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const testing_support::Finished run = testing_support::RunProcess(
        JETWASH_BINARY, {"--dev", "--window", "960x540", "--data-dir", (dir.path() / "data").string(),
                         "--services", services.string(), "--script", scriptFile.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::optional<engine::Image> before;
    for (const Step& step : kPath)
    {
        SCOPED_TRACE(step.picture);
        const std::optional<engine::Image> image =
            picture_checks::ReadPicture((dir.path() / step.picture).string() + ".png");
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 960);
        EXPECT_GT(picture_checks::Spread(*image), 0.2f) << "a blank or washed-out frame";
        if (before && !step.sameScreen)
        {
            EXPECT_GT(picture_checks::Difference(*before, *image), 2.0) << "nothing changed on screen";
        }
        before = image;
    }

    const testing_support::Finished show =
        testing_support::RunProcess(JETWASH_BINARY, {"save", "show", save.string()});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    const std::string& record = show.out;
    EXPECT_EQ(Field(record, "coins"), kStartCoins + kLevelCoins - kGunPrice - kSkinPrice) << record;
    EXPECT_EQ(Field(record, "tickets"), kStartTickets + kLevelTickets + kPackageTickets) << record;
    EXPECT_EQ(Field(record, "completedStoryLevel"), 1) << record;
    EXPECT_EQ(Field(record, "currentGunIndex"), 1) << "a bought gun is the one in hand\n" << record;
    const std::string boughtGun = R"("gunIndex": 1,
      "selectedSkinIndex": 1,
      "purchasedSkinIndexes": [
        0,
        1
      ])";
    EXPECT_NE(record.find(boughtGun), std::string::npos) << record;
}

} // namespace
